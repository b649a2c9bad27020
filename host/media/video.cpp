#include "media/video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdarg>
#include <climits>
#include <cmath>

#include "core/session.h"
#include "host/logger.h"

namespace {

// Demuxers of pictures and of self-contained video files. Playlists, concat lists
// and other formats that name further files are left out.
constexpr const char* kLibraryFormats =
    "image2,apng,gif,gif_pipe,png_pipe,jpeg_pipe,webp_pipe,bmp_pipe,tiff_pipe,dpx_pipe,"
    "exr_pipe,j2k_pipe,jpegls_pipe,jpegxl_pipe,pam_pipe,pbm_pipe,pgm_pipe,ppm_pipe,pcx_pipe,"
    "psd_pipe,qoi_pipe,sgi_pipe,svg_pipe,xpm_pipe,matroska,mov,avi,mpeg,mpegts,ogg,flv,nut,"
    "asf,mxf,yuv4mpegpipe";

int64_t packetTime(const AVPacket& packet) {
  return packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
}

// The number of a decoded frame: the indexed time nearest to its own, or the one after
// the last frame when the file is read without an index.
int32_t frameNumber(const MediaVideo& video) {
  if (video.times.empty()) return video.position + 1;
  int64_t t = video.frame->best_effort_timestamp;
  if (t == AV_NOPTS_VALUE) t = video.frame->pts;
  if (t == AV_NOPTS_VALUE) return video.position + 1;
  const auto at = std::lower_bound(video.times.begin(), video.times.end(), t);
  auto number = static_cast<int32_t>(at - video.times.begin());
  if (number > 0 && (at == video.times.end() || t - *(at - 1) < *at - t)) --number;
  return number;
}

// Frame numbers from the container's own seek index and the stream's constant frame
// rate, reading only the packets after the last key frame: the frames lie on a grid
// of equal steps from the first, the index's key frames are the places to decode
// from, and the last packet's time gives the count. False when the stream has no
// index, no constant rate, or packets off the grid; the caller then reads it whole.
bool indexFromDemuxer(MediaVideo* video) {
  AVStream* stream = video->format->streams[video->stream];
  const AVRational rate = stream->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0 || av_cmp_q(rate, stream->r_frame_rate) != 0 ||
      stream->start_time == AV_NOPTS_VALUE)
    return false;
  const double step = av_q2d(av_inv_q(rate)) / av_q2d(stream->time_base);  // ticks a frame
  if (!(step >= 1)) return false;
  const int64_t first = stream->start_time;
  // Some demuxers (Matroska) read their index at the first seek.
  if (av_seek_frame(video->format, video->stream, first, AVSEEK_FLAG_BACKWARD) < 0) return false;
  const int entries = avformat_index_get_entries_count(stream);
  if (entries <= 0) return false;
  const auto place = [&](int64_t t) { return (static_cast<double>(t) - static_cast<double>(first)) / step; };
  std::vector<int32_t> keys{0};
  int64_t lastKey = first;
  for (int i = 0; i < entries; ++i) {
    const AVIndexEntry* e = avformat_index_get_entry(stream, i);
    if (!(e->flags & AVINDEX_KEYFRAME) || e->timestamp == AV_NOPTS_VALUE) continue;
    keys.push_back(static_cast<int32_t>(std::max(0L, std::lround(place(e->timestamp)))));
    lastKey = std::max(lastKey, e->timestamp);
  }
  if (av_seek_frame(video->format, video->stream, lastKey, AVSEEK_FLAG_BACKWARD) < 0) return false;
  int64_t last = AV_NOPTS_VALUE;
  while (av_read_frame(video->format, video->packet) >= 0) {
    const AVPacket& p = *video->packet;
    const int64_t t = packetTime(p);
    const bool stamped = p.pts != AV_NOPTS_VALUE;
    const bool counted = p.stream_index == video->stream && !(p.flags & AV_PKT_FLAG_DISCARD);
    av_packet_unref(video->packet);
    if (!counted) continue;
    // A packet without its own presentation time (MPEG program streams stamp few)
    // cannot be put on the grid: its decoding time lies frames before it.
    if (!stamped || std::fabs(place(t) - std::round(place(t))) > 0.25) return false;
    last = std::max(last, t);
  }
  if (last == AV_NOPTS_VALUE || place(last) < 0 || place(last) >= INT32_MAX) return false;
  const auto count = static_cast<int32_t>(std::lround(place(last))) + 1;
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  while (keys.back() >= count) keys.pop_back();
  video->times.resize(static_cast<size_t>(count));
  for (int32_t n = 0; n < count; ++n)
    video->times[static_cast<size_t>(n)] = first + std::llround(n * step);
  video->keys = std::move(keys);
  return true;
}

// Numbers the frames by reading every packet of the file once. Where some packets
// carry no presentation time (MPEG program streams stamp only the packets that open
// a PES packet), the decoding times, which every packet has, are moved on by the
// decoder's delay, the first presentation time less the first decoding time; key
// frames are then only those whose own presentation time is known, since a key
// frame's place in presentation order cannot be told from its decoding time.
bool indexByReading(MediaVideo* video) {
  std::vector<int64_t> presented, decoded;
  std::vector<int64_t> keyTimes;
  bool allPresented = true;
  while (av_read_frame(video->format, video->packet) >= 0) {
    const AVPacket& p = *video->packet;
    const bool counted = p.stream_index == video->stream && !(p.flags & AV_PKT_FLAG_DISCARD);
    const int64_t t = packetTime(p);
    if (counted) {
      allPresented = allPresented && p.pts != AV_NOPTS_VALUE;
      if (p.pts != AV_NOPTS_VALUE) presented.push_back(p.pts);
      decoded.push_back(p.dts);
      if ((p.flags & AV_PKT_FLAG_KEY) && p.pts != AV_NOPTS_VALUE) keyTimes.push_back(p.pts);
    }
    av_packet_unref(video->packet);
    if (counted && t == AV_NOPTS_VALUE) return false;
  }
  if (decoded.empty()) return false;
  std::vector<int64_t> times;
  if (allPresented) {
    times = std::move(presented);
  } else {
    if (std::find(decoded.begin(), decoded.end(), AV_NOPTS_VALUE) != decoded.end()) return false;
    std::sort(decoded.begin(), decoded.end());
    const int64_t delay = presented.empty() ? 0 : *std::min_element(presented.begin(), presented.end()) - decoded[0];
    times = std::move(decoded);
    for (int64_t& t : times) t += delay;
  }
  std::sort(times.begin(), times.end());
  std::vector<int32_t> keys{0};  // the start is always a place to decode from
  for (int64_t t : keyTimes)
    keys.push_back(static_cast<int32_t>(std::lower_bound(times.begin(), times.end(), t) -
                                        times.begin()));
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  video->times = std::move(times);
  video->keys = std::move(keys);
  return true;
}

// Puts the demuxer at key frame `key`: frame 0 by opening the file again, any other by
// seeking to its time.
bool seekToKey(MediaVideo* video, int32_t key) {
  if (key == 0) return mediaVideoRestart(video);
  if (av_seek_frame(video->format, video->stream, video->times[static_cast<size_t>(key)],
                    AVSEEK_FLAG_BACKWARD) < 0)
    return mediaVideoRestart(video);
  avcodec_flush_buffers(video->codec);
  video->position = -1;
  video->draining = false;
  video->ended = false;
  return true;
}

}  // namespace

namespace {

thread_local std::string tLastError;

// Keeps FFmpeg's last error line of this thread instead of printing it.
void keepLastError(void* context, int level, const char* format, va_list args) {
  if (level > AV_LOG_ERROR) return;
  char line[512];
  int prefix = 0;
  av_log_format_line2(context, level, format, args, line, sizeof line, &prefix);
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  tLastError = text;
}

}  // namespace

MediaQuiet::MediaQuiet() : level(av_log_get_level()) {
  av_log_set_callback(keepLastError);
  av_log_set_level(AV_LOG_ERROR);
}
MediaQuiet::~MediaQuiet() {
  av_log_set_level(level);
  av_log_set_callback(av_log_default_callback);
}

const std::string& mediaLastError() { return tLastError; }

MediaVideo::~MediaVideo() { mediaVideoClose(this); }

bool mediaVideoIntraOnly(const MediaVideo* video) {
  const AVCodecDescriptor* d = video->codec ? avcodec_descriptor_get(video->codec->codec_id) : nullptr;
  return d && (d->props & AV_CODEC_PROP_INTRA_ONLY);
}

void mediaVideoClose(MediaVideo* video) {
  av_frame_free(&video->frame);
  av_packet_free(&video->packet);
  avcodec_free_context(&video->codec);
  avformat_close_input(&video->format);
  video->stream = -1;
  video->position = -1;
  video->draining = false;
  video->ended = false;
}

namespace {

std::string avReason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE];
  av_strerror(code, text, sizeof text);
  return text;
}

// Stream information with every decoder held to the largest picture: a small
// file may describe a huge one, whose decoding alone would take gigabytes.
int findStreamInfo(AVFormatContext* format) {
  std::vector<AVDictionary*> options(format->nb_streams, nullptr);
  for (AVDictionary*& o : options) av_dict_set_int(&o, "max_pixels", kMediaMaxPictureArea, 0);
  const int r = avformat_find_stream_info(format, options.empty() ? nullptr : options.data());
  for (AVDictionary*& o : options) av_dict_free(&o);
  return r;
}

bool refuse(MediaVideo* video, const std::string& reason) {
  mediaVideoClose(video);
  video->failure = reason;
  return false;
}

}  // namespace

bool mediaVideoOpen(MediaVideo* video, const std::string& path, MediaAccess access) {
  mediaVideoClose(video);
  video->path = path;
  video->access = access;
  video->failure.clear();
  tLastError.clear();
  MediaQuiet quiet;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "pattern_type", "none", 0);  // image2: a name is one file
  if (access == MediaAccess::kLibrary) av_dict_set(&options, "format_whitelist", kLibraryFormats, 0);
  const std::string url = "file:" + path;
  const int opened = avformat_open_input(&video->format, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) return refuse(video, avReason(opened));

  const AVCodec* decoder = nullptr;
  const int found = findStreamInfo(video->format);
  if (found < 0) return refuse(video, avReason(found));
  video->stream = av_find_best_stream(video->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (video->stream < 0 || !decoder) return refuse(video, "no video stream FFmpeg can decode");
  for (unsigned i = 0; i < video->format->nb_streams; ++i)
    if (static_cast<int>(i) != video->stream) video->format->streams[i]->discard = AVDISCARD_ALL;
  const AVStream* stream = video->format->streams[video->stream];
  const AVCodecParameters* p = stream->codecpar;
  if (p->width > kMediaMaxPictureSide || p->height > kMediaMaxPictureSide ||
      static_cast<int64_t>(p->width) * p->height > kMediaMaxPictureArea)
    return refuse(video, "a picture of " + std::to_string(p->width) + "x" + std::to_string(p->height) +
                             ", larger than " + std::to_string(kMediaMaxPictureSide) + "x" +
                             std::to_string(kMediaMaxPictureSide));
  video->codec = avcodec_alloc_context3(decoder);
  video->packet = av_packet_alloc();
  video->frame = av_frame_alloc();
  if (!video->codec || !video->packet || !video->frame ||
      avcodec_parameters_to_context(video->codec, stream->codecpar) < 0)
    return refuse(video, "out of memory");
  // Slice threads only: a frame comes out for the packets that make it, so the
  // decode count and the position stay exact.
  video->codec->thread_count = 0;
  video->codec->thread_type = FF_THREAD_SLICE;
  video->codec->pkt_timebase = stream->time_base;
  video->codec->max_pixels = kMediaMaxPictureArea;
  const int started = avcodec_open2(video->codec, decoder, nullptr);
  if (started < 0) return refuse(video, avReason(started));
  return true;
}

bool mediaVideoRestart(MediaVideo* video) {
  const std::string path = video->path;
  return mediaVideoOpen(video, path, video->access);
}

bool mediaVideoIndex(MediaVideo* video) {
  if (!video->format) return false;
  bool indexed;
  {
    MediaQuiet quiet;
    indexed = indexFromDemuxer(video);
  }
  if (indexed) {
    // A demuxer that seeks by its index goes back to the first frame the same way,
    // sparing a second probe of the file.
    if (av_seek_frame(video->format, video->stream, video->times[0], AVSEEK_FLAG_BACKWARD) >= 0)
      return true;
    return mediaVideoRestart(video);
  }
  // The demuxer was moved about: read the file whole from its start.
  video->times.clear();
  video->keys.clear();
  if (!mediaVideoRestart(video)) return false;
  {
    MediaQuiet quiet;
    if (!indexByReading(video)) return false;
  }
  return mediaVideoRestart(video);
}

const AVFrame* mediaVideoNext(MediaVideo* video) {
  if (!video->codec || video->ended) return nullptr;
  MediaQuiet quiet;
  for (;;) {
    const int received = avcodec_receive_frame(video->codec, video->frame);
    if (received == 0) {
      ++hostSession().framesDecoded;
      video->position = frameNumber(*video);
      return video->frame;
    }
    if (received != AVERROR(EAGAIN) || video->draining) {
      video->ended = true;
      video->position = -1;
      return nullptr;
    }
    if (av_read_frame(video->format, video->packet) < 0) {
      avcodec_send_packet(video->codec, nullptr);
      video->draining = true;
      continue;
    }
    // A packet the decoder refuses is skipped: the frames after it may still decode.
    if (video->packet->stream_index == video->stream) avcodec_send_packet(video->codec, video->packet);
    av_packet_unref(video->packet);
  }
}

const AVFrame* mediaVideoFrameAt(MediaVideo* video, int32_t number) {
  if (!video->codec || number < 0 || number >= static_cast<int32_t>(video->times.size()))
    return nullptr;
  if (video->position == number) return video->frame;
  const auto after = std::upper_bound(video->keys.begin(), video->keys.end(), number);
  auto from = after - 1;  // keys[0] is 0
  const int32_t key = *from;
  // Going on is never dearer than seeking when no key frame lies beyond the next frame.
  const bool onward = !video->ended && video->position >= 0 && video->position < number &&
                      key <= video->position + 1;
  if (!onward && !seekToKey(video, key)) return nullptr;
  // After a seek, frames count only from the key frame on: those before it on screen
  // (the leading B-frames of an open group) may refer to pictures never decoded. A
  // frame after the key frame, or none, coming out first means the demuxer landed
  // past it (a transport stream seeks by decoding time, which lies before the
  // presentation time), so the seek is made again from the key frame before, down to
  // the start.
  bool clean = onward || key == 0;
  for (;;) {
    const AVFrame* frame = mediaVideoNext(video);
    if (!clean && (!frame || video->position > key)) {
      if (!seekToKey(video, *--from)) return nullptr;
      clean = *from == 0;
      continue;
    }
    if (!frame) return nullptr;
    if (video->position >= key) clean = true;
    if (video->position < number) continue;
    return frame;  // the frame, or the next one when the file lacks it
  }
}

void mediaWarn(const char* what, const std::string& file, const std::string& reason) {
  const int32_t level = hostSession().reportedMedia.count(file) ? kLogInfo : kLogWarning;
  if (reason.empty()) loggerMessage(level, __LINE__, "media", 0, "%s: %s", what, file.c_str());
  else loggerMessage(level, __LINE__, "media", 0, "%s: %s: %s", what, file.c_str(), reason.c_str());
}
