#include "encode/av_output.h"

#include <cstring>

#include "encode/output_file.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/rational.h>
}

namespace {

bool fail(std::string* error, const std::string& text) {
  *error = text;
  return false;
}

std::string avError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE];
  av_strerror(code, text, sizeof text);
  return text;
}

struct OutputChoice {
  const char* muxer;
  AVCodecID codec;
  const char* preferredEncoder;  // null: FFmpeg's own for the codec
  AVPixelFormat pixels;
};

OutputChoice outputChoice(VideoFileKind kind) {
  switch (kind) {
    case VideoFileKind::kMp4: return {"mp4", AV_CODEC_ID_H264, "libx264", AV_PIX_FMT_YUV420P};
    case VideoFileKind::kMkv: return {"matroska", AV_CODEC_ID_FFV1, nullptr, AV_PIX_FMT_YUVA444P};
    default: return {"image2", AV_CODEC_ID_PNG, nullptr, AV_PIX_FMT_RGB24};
  }
}

// The image muxer opens one file per frame itself; check now that the first name
// expands and that its folder takes files.
bool checkSequenceFolder(const VideoWriterSettings& s, std::string* error) {
  char first[4096];
  if (av_get_frame_filename(first, sizeof first, s.path.c_str(), s.firstNumber) < 0)
    return fail(error, s.path + ": a PNG sequence needs one %d in its name");
  return checkOutputFolder(first, error);
}

// Video files carry interlaced frames as fields; pictures have no such notion.
bool codesFields(VideoFileKind kind, bool interlaced) { return interlaced && kind != VideoFileKind::kPngSequence; }

bool codesFields(const AvOutput* out) { return codesFields(out->kind, out->settings.interlaced); }

void setEncoderOptions(VideoFileKind kind, AVDictionary** options) {
  if (kind == VideoFileKind::kMp4) {
    av_dict_set(options, "preset", "fast", 0);
    av_dict_set(options, "crf", "18", 0);
  } else if (kind == VideoFileKind::kMkv) {
    // Version 3 codes slices in parallel and checks each with a CRC; 16 slices
    // keep a machine's cores busy at HD sizes.
    av_dict_set(options, "level", "3", 0);
    av_dict_set(options, "slices", "16", 0);
    av_dict_set(options, "slicecrc", "1", 0);
  }
}

// The pixel aspect (per mille) as the encoder takes it. FFmpeg's PNG encoder writes
// the two terms as the pixels per unit across and down (the pHYs chunk), and more
// pixels per unit means narrower pixels: a pixel's width to height is the inverse.
AVRational sampleAspect(VideoFileKind kind, int32_t pixelAspect) {
  AVRational r;
  if (kind == VideoFileKind::kPngSequence)
    av_reduce(&r.num, &r.den, 1000, pixelAspect, 1 << 16);
  else
    av_reduce(&r.num, &r.den, pixelAspect, 1000, 1 << 16);
  return r;
}

bool hasSound(const AvOutput* out) {
  return out->settings.audio.channels > 0 && videoFileCarriesSound(out->kind);
}

// 4:2:0 halves the chroma lines of the frame, or of each field when interlaced.
bool checkSubsampledSize(const AvOutput* out, AVPixelFormat pixels, int width, int height,
                         std::string* error) {
  if (pixels != AV_PIX_FMT_YUV420P) return true;
  const int lines = codesFields(out) ? 4 : 2;
  if (width % 2 == 0 && height % lines == 0) return true;
  return fail(error, out->settings.path + ": H.264 needs a width divisible by 2 and a height by " +
                         std::to_string(lines) + ", not " + std::to_string(width) + "x" + std::to_string(height));
}

// The encoder and the stream, set up at the first frame, which gives the size and the
// pixel aspect.
bool startEncoder(AvOutput* out, int width, int height, int32_t pixelAspect, std::string* error) {
  const OutputChoice choice = outputChoice(out->kind);
  if (!checkSubsampledSize(out, choice.pixels, width, height, error)) return false;
  const AVCodec* codec =
      choice.preferredEncoder ? avcodec_find_encoder_by_name(choice.preferredEncoder) : nullptr;
  if (!codec) codec = avcodec_find_encoder(choice.codec);
  if (!codec) return fail(error, std::string("this FFmpeg has no ") + avcodec_get_name(choice.codec) + " encoder");
  AVCodecContext* e = out->encoder = avcodec_alloc_context3(codec);
  out->packet = av_packet_alloc();
  if (!e || !out->packet) return fail(error, "out of memory");
  const bool fields = codesFields(out);
  e->width = width;
  e->height = height;
  e->pix_fmt = choice.pixels;
  e->time_base = AVRational{1, out->settings.fps};
  e->framerate = AVRational{out->settings.fps, 1};
  e->sample_aspect_ratio = sampleAspect(out->kind, pixelAspect);
  if (choice.pixels != AV_PIX_FMT_RGB24) {
    e->color_range = AVCOL_RANGE_MPEG;
    e->colorspace = AVCOL_SPC_SMPTE170M;
  }
  e->thread_count = 0;
  if (fields) {
    e->field_order = AV_FIELD_TT;
    e->flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;
  }
  if (out->muxer->oformat->flags & AVFMT_GLOBALHEADER) e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

  AVDictionary* options = nullptr;
  setEncoderOptions(out->kind, &options);
  int r = avcodec_open2(e, codec, &options);
  av_dict_free(&options);
  if (r < 0)
    return fail(error, "cannot encode " + std::to_string(e->width) + "x" + std::to_string(e->height) +
                           " frames with " + codec->name + ": " + avError(r));

  out->stream = avformat_new_stream(out->muxer, nullptr);
  if (!out->stream) return fail(error, "out of memory");
  avcodec_parameters_from_context(out->stream->codecpar, e);
  // Matroska takes the display size from the stream's aspect, not the codec's.
  out->stream->sample_aspect_ratio = e->sample_aspect_ratio;
  out->stream->time_base = e->time_base;
  out->stream->avg_frame_rate = e->framerate;
  if (hasSound(out) && !openAudioEncoder(&out->audio, out->muxer, out->kind, out->settings.audio, error))
    return false;
  AVDictionary* muxerOptions = nullptr;
  if (out->kind == VideoFileKind::kPngSequence) {
    av_dict_set_int(&muxerOptions, "start_number", out->settings.firstNumber, 0);
    // Each picture goes to NAME.tmp and is renamed once it is whole.
    av_dict_set(&muxerOptions, "atomic_writing", "1", 0);
  }
  r = avformat_write_header(out->muxer, &muxerOptions);
  av_dict_free(&muxerOptions);
  if (r < 0) return fail(error, "cannot write " + out->settings.path + ": " + avError(r));
  out->started = true;
  if (!openEncoderConverter(&out->converter, out->kind, e->width, e->height, out->settings.interlaced))
    return fail(error, "cannot convert " + std::to_string(e->width) + "x" + std::to_string(e->height) + " frames");
  return true;
}

// Hands every packet the encoder has ready to the muxer.
bool drainPackets(AvOutput* out, std::string* error) {
  for (;;) {
    int r = avcodec_receive_packet(out->encoder, out->packet);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return fail(error, "encoding failed: " + avError(r));
    av_packet_rescale_ts(out->packet, out->encoder->time_base, out->stream->time_base);
    out->packet->stream_index = out->stream->index;
    r = av_interleaved_write_frame(out->muxer, out->packet);
    if (r < 0) return fail(error, "cannot write " + out->settings.path + ": " + avError(r));
  }
}

// Hands the next frame, in the encoder's pixels, to the encoder and its packets on.
bool sendVideoFrame(AvOutput* out, AVFrame* f, std::string* error) {
  if (!f) return fail(error, "out of memory");
  f->pts = out->nextPts++;
  f->interlaced_frame = codesFields(out);
  f->top_field_first = f->interlaced_frame;
  f->sample_aspect_ratio = out->encoder->sample_aspect_ratio;
  const int r = avcodec_send_frame(out->encoder, f);
  if (r < 0) return fail(error, "encoding failed: " + avError(r));
  return drainPackets(out, error);
}

}  // namespace

bool openAvOutput(AvOutput* out, VideoFileKind kind, const VideoWriterSettings& settings,
                  std::string* error) {
  // Encoders report settings, statistics and errors line by line; the caller gets
  // one reason instead, and mo3's stderr keeps one line per failure.
  av_log_set_level(AV_LOG_QUIET);
  out->kind = kind;
  out->settings = settings;
  if (kind == VideoFileKind::kPngSequence && !checkSequenceFolder(settings, error)) return false;
  const int r = avformat_alloc_output_context2(&out->muxer, nullptr, outputChoice(kind).muxer,
                                               settings.path.c_str());
  if (r < 0 || !out->muxer) return fail(error, "cannot write " + settings.path + ": " + avError(r));
  if (out->muxer->oformat->flags & AVFMT_NOFILE) return true;
  const int opened = avio_open(&out->muxer->pb, settings.path.c_str(), AVIO_FLAG_WRITE);
  if (opened < 0) return fail(error, "cannot write " + settings.path + ": " + avError(opened));
  return true;
}

bool openEncoderConverter(FrameConverter* converter, VideoFileKind kind, int width, int height, bool interlaced) {
  return openFrameConverter(converter, width, height, outputChoice(kind).pixels, codesFields(kind, interlaced));
}

int64_t encoderFrameBytes(VideoFileKind kind, int width, int height) {
  return av_image_get_buffer_size(outputChoice(kind).pixels, width, height, 1);
}

bool writeAvFrame(AvOutput* out, const FrameRows& frame, std::string* error) {
  if (!out->started && !startEncoder(out, frame.width(), frame.height(), frame.first->pixelAspect, error))
    return false;
  return sendVideoFrame(out, convertFrame(&out->converter, frame), error);
}

bool writeAvPlanes(AvOutput* out, const Image* shape, const uint8_t* planes, std::string* error) {
  if (!out->started && !startEncoder(out, shape->width, shape->height, shape->pixelAspect, error)) return false;
  return sendVideoFrame(out, unpackedFrame(&out->converter, planes), error);
}

bool writeAvSound(AvOutput* out, const float* samples, int64_t count, std::string* error) {
  if (!out->started || !out->audio.encoder) return true;
  return writeAudioSamples(&out->audio, out->muxer, samples, count, error);
}

bool closeAvOutput(AvOutput* out, std::string* error) {
  bool ok = true;
  if (out->started) {
    const int flushed = avcodec_send_frame(out->encoder, nullptr);
    ok = flushed >= 0 ? drainPackets(out, error) : fail(error, "encoding failed: " + avError(flushed));
    if (ok && out->audio.encoder) ok = finishAudioEncoder(&out->audio, out->muxer, error);
    const int r = av_write_trailer(out->muxer);
    if (ok && r < 0) ok = fail(error, "cannot finish " + out->settings.path + ": " + avError(r));
  }
  closeFrameConverter(&out->converter);
  closeAudioEncoder(&out->audio);
  avcodec_free_context(&out->encoder);
  av_packet_free(&out->packet);
  if (out->muxer) {
    if (!(out->muxer->oformat->flags & AVFMT_NOFILE)) {
      const int r = avio_closep(&out->muxer->pb);
      if (ok && r < 0) ok = fail(error, "cannot finish " + out->settings.path + ": " + avError(r));
    }
    avformat_free_context(out->muxer);
    out->muxer = nullptr;
  }
  return ok;
}
