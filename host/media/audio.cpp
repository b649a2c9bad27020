#include "media/audio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "media/video.h"

struct MediaAudio {
  std::string path;
  AudioFormat format;
  AVFormatContext* demuxer = nullptr;
  AVCodecContext* decoder = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  int64_t lead = 0;             // samples of silence before the sound starts
  std::vector<float> decoded;   // interleaved, from sample `start` on
  int64_t start = 0;
  bool ended = false;           // the decoder and the resampler gave out everything
  bool flushing = false;        // the demuxer is at its end
};

namespace {

// Seconds from the stream's time base; 0 when the stream gives no start.
double startSeconds(const AVStream* s) {
  return s->start_time == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(s->start_time) * av_q2d(s->time_base);
}

void closeStreams(MediaAudio* a) {
  swr_free(&a->resampler);
  avcodec_free_context(&a->decoder);
  avformat_close_input(&a->demuxer);
  av_packet_free(&a->packet);
  av_frame_free(&a->frame);
}

// Opens the demuxer, the decoder and the resampler at the file's first sample.
bool openStreams(MediaAudio* a) {
  MediaQuiet quiet;
  if (avformat_open_input(&a->demuxer, a->path.c_str(), nullptr, nullptr) < 0) return false;
  if (avformat_find_stream_info(a->demuxer, nullptr) < 0) return false;
  const AVCodec* codec = nullptr;
  a->stream = av_find_best_stream(a->demuxer, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (a->stream < 0 || !codec) return false;
  const AVStream* s = a->demuxer->streams[a->stream];
  a->decoder = avcodec_alloc_context3(codec);
  if (!a->decoder || avcodec_parameters_to_context(a->decoder, s->codecpar) < 0 ||
      avcodec_open2(a->decoder, codec, nullptr) < 0)
    return false;
  // The sound lines up with the pictures by the two streams' start times.
  const int video = av_find_best_stream(a->demuxer, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const double pictures = video >= 0 ? startSeconds(a->demuxer->streams[video]) : startSeconds(s);
  a->lead = std::llround((startSeconds(s) - pictures) * a->format.rate);
  AVChannelLayout out;
  av_channel_layout_default(&out, a->format.channels);
  const int made = swr_alloc_set_opts2(&a->resampler, &out, AV_SAMPLE_FMT_FLT, a->format.rate,
                                       &a->decoder->ch_layout, a->decoder->sample_fmt,
                                       a->decoder->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&out);
  a->packet = av_packet_alloc();
  a->frame = av_frame_alloc();
  return made >= 0 && swr_init(a->resampler) >= 0 && a->packet && a->frame;
}

// Resamples the decoded frame (or, with none, what the resampler still holds) onto
// the end of the samples.
bool resampleInto(MediaAudio* a, const AVFrame* frame) {
  const int in = frame ? frame->nb_samples : 0;
  const int room = swr_get_out_samples(a->resampler, in);
  if (room < 0) return false;
  const size_t held = a->decoded.size();
  a->decoded.resize(held + static_cast<size_t>(room) * static_cast<size_t>(a->format.channels));
  uint8_t* target = reinterpret_cast<uint8_t*>(a->decoded.data() + held);
  const int made = swr_convert(a->resampler, &target, room,
                               frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, in);
  if (made < 0) return false;
  a->decoded.resize(held + static_cast<size_t>(made) * static_cast<size_t>(a->format.channels));
  return true;
}

// Decodes on until the samples reach `end`, or the sound ends.
bool decodeUntil(MediaAudio* a, int64_t end) {
  MediaQuiet quiet;
  const auto channels = static_cast<int64_t>(a->format.channels);
  while (!a->ended && a->start + static_cast<int64_t>(a->decoded.size()) / channels < end) {
    const int got = avcodec_receive_frame(a->decoder, a->frame);
    if (got == 0) {
      const bool ok = resampleInto(a, a->frame);
      av_frame_unref(a->frame);
      if (!ok) return false;
      continue;
    }
    if (got == AVERROR_EOF) {
      a->ended = true;
      if (!resampleInto(a, nullptr)) return false;
      continue;
    }
    if (got != AVERROR(EAGAIN)) return false;
    if (a->flushing) return false;  // the decoder wants input after the end
    const int read = av_read_frame(a->demuxer, a->packet);
    if (read == AVERROR_EOF) {
      a->flushing = true;
      avcodec_send_packet(a->decoder, nullptr);
      continue;
    }
    if (read < 0) return false;
    const int sent = a->packet->stream_index == a->stream ? avcodec_send_packet(a->decoder, a->packet) : 0;
    av_packet_unref(a->packet);
    if (sent < 0 && sent != AVERROR_INVALIDDATA) return false;
  }
  return true;
}

// Back to the first sample (seeking is not reliable in every demuxer).
bool restart(MediaAudio* a) {
  closeStreams(a);
  a->decoded.clear();
  a->ended = a->flushing = false;
  if (!openStreams(a)) return false;
  a->start = a->lead;
  return true;
}

}  // namespace

AudioFormat mediaAudioFormat(const std::string& path) {
  MediaQuiet quiet;
  AVFormatContext* demuxer = nullptr;
  AudioFormat format;
  if (avformat_open_input(&demuxer, path.c_str(), nullptr, nullptr) == 0 &&
      avformat_find_stream_info(demuxer, nullptr) >= 0) {
    const int stream = av_find_best_stream(demuxer, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream >= 0) {
      const AVCodecParameters* p = demuxer->streams[stream]->codecpar;
      format = {p->sample_rate, p->ch_layout.nb_channels};
      if (format.rate <= 0 || format.channels <= 0) format = {};
    }
  }
  avformat_close_input(&demuxer);
  return format;
}

MediaAudio* mediaAudioOpen(const std::string& path, AudioFormat format) {
  if (format.rate <= 0 || format.channels <= 0) return nullptr;
  auto* a = new (std::nothrow) MediaAudio;
  if (!a) return nullptr;
  a->path = path;
  a->format = format;
  if (!restart(a)) {
    mediaAudioClose(a);
    return nullptr;
  }
  return a;
}

bool mediaAudioRead(MediaAudio* a, int64_t first, int32_t count, float* out) {
  const auto channels = static_cast<int64_t>(a->format.channels);
  if (first < a->start && a->start > a->lead && !restart(a)) return false;
  if (!decodeUntil(a, first + count)) return false;
  const int64_t held = static_cast<int64_t>(a->decoded.size()) / channels;
  for (int64_t i = 0; i < count; ++i) {
    const int64_t at = first + i - a->start;
    float* sample = out + i * channels;
    if (at >= 0 && at < held)
      std::memcpy(sample, a->decoded.data() + at * channels, static_cast<size_t>(channels) * sizeof(float));
    else
      std::fill(sample, sample + channels, 0.0f);
  }
  // What lies before the end of this read is not asked for again unless the sound
  // is read back, which starts over.
  const int64_t drop = std::clamp<int64_t>(first + count - a->start, 0, held);
  a->decoded.erase(a->decoded.begin(), a->decoded.begin() + drop * channels);
  a->start += drop;
  return true;
}

void mediaAudioClose(MediaAudio* a) {
  if (!a) return;
  closeStreams(a);
  delete a;
}
