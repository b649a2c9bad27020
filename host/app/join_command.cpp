#include "join_command.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "encode/output_file.h"
#include "encode/video_writer.h"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& message, int code) {
  std::fprintf(stderr, "mo3: %s\n", message.c_str());
  return code;
}

std::string avText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The joined file is written under its temporary name; a failure removes it and
// leaves an earlier file of the output's name as it was.
int joinRaw(const JoinOptions& o, const std::string& temporary) {
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  std::string failure = out ? "" : "cannot write " + o.output;
  for (size_t i = 0; failure.empty() && i < o.parts.size(); ++i) {
    std::ifstream in(o.parts[i], std::ios::binary);
    if (!in) failure = "cannot read " + o.parts[i];
    else if (!(out << in.rdbuf())) failure = "cannot write " + o.output;
  }
  out.close();
  if (failure.empty() && !out) failure = "cannot finish " + o.output;
  if (failure.empty() && commitOutput(temporary, o.output, &failure)) return 0;
  std::error_code ec;
  fs::remove(temporary, ec);
  return fail(failure + "; " + o.output + " left as it was", 1);
}

struct Input {
  AVFormatContext* format = nullptr;
  ~Input() { avformat_close_input(&format); }
};

struct Output {
  AVFormatContext* format = nullptr;
  bool headerWritten = false;
  ~Output() {
    if (!format) return;
    if (format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};

bool openPart(const std::string& path, Input* in, std::string* error) {
  int r = avformat_open_input(&in->format, path.c_str(), nullptr, nullptr);
  if (r >= 0) r = avformat_find_stream_info(in->format, nullptr);
  if (r < 0) *error = "cannot read " + path + ": " + avText(r);
  return r >= 0;
}

// Whether a part's streams are those of the first part: the same codecs, sizes and
// rates, and the same video headers, so that its packets continue the first's
// streams. (A FLAC header also counts the part's samples and sums them: it differs.)
bool sameStreams(const AVFormatContext* first, const AVFormatContext* part) {
  if (first->nb_streams != part->nb_streams) return false;
  for (unsigned i = 0; i < first->nb_streams; ++i) {
    const AVCodecParameters* a = first->streams[i]->codecpar;
    const AVCodecParameters* b = part->streams[i]->codecpar;
    if (a->codec_type != b->codec_type || a->codec_id != b->codec_id || a->width != b->width ||
        a->height != b->height || a->format != b->format || a->sample_rate != b->sample_rate ||
        a->ch_layout.nb_channels != b->ch_layout.nb_channels)
      return false;
    if (a->codec_type == AVMEDIA_TYPE_VIDEO &&
        (a->extradata_size != b->extradata_size ||
         (a->extradata_size > 0 && std::memcmp(a->extradata, b->extradata, static_cast<size_t>(a->extradata_size)))))
      return false;
  }
  return true;
}

// The joined FLAC stream's header says "unknown" where the first part's counted its
// own samples: the total, the sum of the samples, the smallest block (a part's last
// block is short) and the frame sizes.
void forgetFlacCounts(AVCodecParameters* p) {
  constexpr int kStreamInfoBytes = 34;
  if (p->codec_id != AV_CODEC_ID_FLAC || p->extradata_size < kStreamInfoBytes) return;
  uint8_t* info = p->extradata + p->extradata_size - kStreamInfoBytes;
  info[0] = 0;  // smallest block: 16 samples, the least the format allows
  info[1] = 16;
  std::memset(info + 4, 0, 6);  // smallest and largest frame sizes
  info[13] &= 0xF0;             // total samples, its high four bits
  std::memset(info + 14, 0, 4 + 16);  // its low 32 bits, and the sum
}

int videoStream(const AVFormatContext* f) {
  for (unsigned i = 0; i < f->nb_streams; ++i)
    if (f->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) return static_cast<int>(i);
  return -1;
}

bool startOutput(const JoinOptions& o, const std::string& temporary, const AVFormatContext* first, Output* out,
                 std::string* error) {
  int r = avformat_alloc_output_context2(&out->format, nullptr, nullptr, o.output.c_str());
  for (unsigned i = 0; r >= 0 && i < first->nb_streams; ++i) {
    AVStream* s = avformat_new_stream(out->format, nullptr);
    if (!s) r = AVERROR(ENOMEM);
    if (r >= 0) r = avcodec_parameters_copy(s->codecpar, first->streams[i]->codecpar);
    if (r >= 0) {
      s->codecpar->codec_tag = 0;
      forgetFlacCounts(s->codecpar);
      s->time_base = first->streams[i]->time_base;
      s->sample_aspect_ratio = first->streams[i]->sample_aspect_ratio;
      s->avg_frame_rate = first->streams[i]->avg_frame_rate;
    }
  }
  if (r >= 0) r = avio_open(&out->format->pb, temporary.c_str(), AVIO_FLAG_WRITE);
  if (r >= 0) r = avformat_write_header(out->format, nullptr);
  out->headerWritten = r >= 0;
  if (r < 0) *error = "cannot write " + o.output + ": " + avText(r);
  return r >= 0;
}

// Copies a part's packets, their times moved on by `offset` (microseconds), and adds
// the part's length (its video frames at its frame rate) to the offset. Sound
// packets that would not come after the last one of their stream are left out: an
// AAC part begins with its encoder's priming, which overlaps the part before.
bool copyPart(const std::string& path, AVFormatContext* in, AVFormatContext* out, int64_t* offset,
              std::vector<int64_t>* lastDts, std::string* error) {
  const int video = videoStream(in);
  const AVRational frameTime = av_inv_q(in->streams[video]->avg_frame_rate.num > 0 ? in->streams[video]->avg_frame_rate
                                                                                   : in->streams[video]->r_frame_rate);
  AVPacket* packet = av_packet_alloc();
  int64_t frames = 0;
  int r = packet ? 0 : AVERROR(ENOMEM);
  while (r >= 0) {
    r = av_read_frame(in, packet);
    if (r == AVERROR_EOF) {
      r = 0;
      break;
    }
    if (r < 0) break;
    const int index = packet->stream_index;
    if (index == video) ++frames;
    const AVRational from = in->streams[index]->time_base, to = out->streams[index]->time_base;
    av_packet_rescale_ts(packet, from, to);
    const int64_t shift = av_rescale_q(*offset, AV_TIME_BASE_Q, to);
    if (packet->pts != AV_NOPTS_VALUE) packet->pts += shift;
    if (packet->dts != AV_NOPTS_VALUE) packet->dts += shift;
    packet->pos = -1;
    int64_t& last = (*lastDts)[static_cast<size_t>(index)];
    if (index != video && packet->dts != AV_NOPTS_VALUE && last != AV_NOPTS_VALUE && packet->dts <= last) {
      av_packet_unref(packet);
      continue;
    }
    if (packet->dts != AV_NOPTS_VALUE) last = packet->dts;
    r = av_interleaved_write_frame(out, packet);
    if (r < 0) *error = "cannot write " + std::string(out->url) + ": " + avText(r);
  }
  av_packet_free(&packet);
  if (r < 0 && error->empty()) *error = "cannot read " + path + ": " + avText(r);
  *offset += av_rescale_q(frames, frameTime, AV_TIME_BASE_Q);
  return r >= 0;
}

int joinPackets(const JoinOptions& o, const std::string& temporary) {
  Input first;
  std::string error;
  if (!openPart(o.parts[0], &first, &error)) return fail(error, 2);
  if (videoStream(first.format) < 0) return fail(o.parts[0] + ": no video stream", 2);
  Output out;
  std::error_code ec;
  if (!startOutput(o, temporary, first.format, &out, &error)) {
    fs::remove(temporary, ec);
    return fail(error, 1);
  }
  int64_t offset = 0;
  std::vector<int64_t> lastDts(first.format->nb_streams, AV_NOPTS_VALUE);
  int code = 0;
  for (const std::string& path : o.parts) {
    Input part;
    if (!openPart(path, &part, &error)) {
      code = 2;
      break;
    }
    if (!sameStreams(first.format, part.format)) {
      error = path + ": its streams are not those of " + o.parts[0] + " (not chunks of one render)";
      code = 2;
      break;
    }
    if (!copyPart(path, part.format, out.format, &offset, &lastDts, &error)) {
      code = 1;
      break;
    }
  }
  const int r = av_write_trailer(out.format);
  if (code == 0 && r < 0) {
    error = "cannot finish " + o.output + ": " + avText(r);
    code = 1;
  }
  avio_closep(&out.format->pb);
  if (code == 0 && !commitOutput(temporary, o.output, &error)) code = 1;
  if (code == 0) return 0;
  fs::remove(temporary, ec);
  return fail(error + "; " + o.output + " left as it was", code);
}

}  // namespace

int runJoin(const JoinOptions& o) {
  VideoFileKind kind;
  std::string error;
  if (!videoFileKind(o.output, &kind, &error)) return fail(error, 2);
  if (kind == VideoFileKind::kPngSequence)
    return fail(o.output + ": PNG chunks need no joining: their files are numbered by frame and make one sequence", 2);
  std::error_code ec;
  for (const std::string& part : o.parts) {
    VideoFileKind partKind;
    if (!videoFileKind(part, &partKind, &error) || partKind != kind)
      return fail(part + ": not of the output's kind (" + fs::path(o.output).extension().string() + ")", 2);
    if (fs::equivalent(part, o.output, ec)) return fail(o.output + ": the output is one of the parts", 2);
  }
  std::string folderError;
  if (!checkOutputFolder(o.output, &folderError)) return fail(folderError, 2);
  removeStaleOutputs(o.output);
  const std::string temporary = temporaryOutputName(o.output);
  const int code = kind == VideoFileKind::kRawYuva ? joinRaw(o, temporary) : joinPackets(o, temporary);
  if (code == 0) std::fprintf(stderr, "mo3: wrote %s from %zu parts\n", o.output.c_str(), o.parts.size());
  return code;
}
