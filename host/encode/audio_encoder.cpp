/*
 * Turns interleaved float samples of any count into encoded packets in the muxer: AAC for MP4,
 * FLAC for the other kinds. Samples wait in `pending` until a whole encoder frame is there, then
 * pass through the one reused frame to the encoder, and drain moves finished packets to the muxer.
 * The order is open, writes, finish, close; finish encodes the short remainder and flushes the
 * encoder.
 */
#include "encode/audio_encoder.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace {

bool fail(std::string* error, const std::string& text) {
  *error = text;
  return false;
}

// Float samples in -1 .. 1 to 16 bits: 16-bit sound read as float comes back exactly.
int16_t toShort(float sample) {
  // Full scale is lopsided: -1.0 gives -32768, but 1.0 gives 32768 and has to be clamped to 32767.
  return static_cast<int16_t>(std::clamp(std::lrint(sample * 32768.0f), -32768L, 32767L));
}

// One encoder frame of `count` samples from the pending ones, in the encoder's layout.
void fillFrame(AudioEncoder* a, int count) {
  AVFrame* f = a->frame;
  const int channels = a->encoder->ch_layout.nb_channels;
  f->nb_samples = count;
  // Planar float wants one array per channel, while `pending` is interleaved: in stereo, sample 2
  // of channel 1 is pending[5]. The 16-bit layout is interleaved too, so it is converted straight
  // through.
  if (a->encoder->sample_fmt == AV_SAMPLE_FMT_FLTP) {
    for (int c = 0; c < channels; ++c) {
      auto* plane = reinterpret_cast<float*>(f->extended_data[c]);
      for (int i = 0; i < count; ++i) plane[i] = a->pending[static_cast<size_t>(i * channels + c)];
    }
  } else {
    auto* words = reinterpret_cast<int16_t*>(f->data[0]);
    for (int i = 0; i < count * channels; ++i) words[i] = toShort(a->pending[static_cast<size_t>(i)]);
  }
  a->pending.erase(a->pending.begin(), a->pending.begin() + count * channels);
}

bool drain(AudioEncoder* a, AVFormatContext* muxer, std::string* error) {
  for (;;) {
    const int r = avcodec_receive_packet(a->encoder, a->packet);
    // EAGAIN means the encoder wants more input, EOF that a flush is complete; both end the loop
    // normally.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return fail(error, "sound encoding failed");
    // The encoder stamps packets in samples, but the muxer may have chosen another time base for
    // the stream when it wrote its header.
    av_packet_rescale_ts(a->packet, a->encoder->time_base, a->stream->time_base);
    a->packet->stream_index = a->stream->index;
    if (av_interleaved_write_frame(muxer, a->packet) < 0) return fail(error, "cannot write the sound");
  }
}

bool encodeFrame(AudioEncoder* a, AVFormatContext* muxer, int count, std::string* error) {
  // The encoder may still hold a reference to the buffer of the frame sent before; writing into it
  // would change sound not yet encoded.
  if (av_frame_make_writable(a->frame) < 0) return fail(error, "out of memory");
  fillFrame(a, count);
  // Timestamps count samples per channel, which fits the encoder's time base of 1 / rate.
  a->frame->pts = a->nextPts;
  a->nextPts += count;
  if (avcodec_send_frame(a->encoder, a->frame) < 0) return fail(error, "sound encoding failed");
  return drain(a, muxer, error);
}

}  // namespace

bool openAudioEncoder(AudioEncoder* a, AVFormatContext* muxer, VideoFileKind kind, AudioFormat format,
                      std::string* error) {
  const bool aac = kind == VideoFileKind::kMp4;
  const AVCodec* codec = avcodec_find_encoder(aac ? AV_CODEC_ID_AAC : AV_CODEC_ID_FLAC);
  if (!codec) return fail(error, aac ? "this FFmpeg has no AAC encoder" : "this FFmpeg has no FLAC encoder");
  AVCodecContext* e = a->encoder = avcodec_alloc_context3(codec);
  a->frame = av_frame_alloc();
  a->packet = av_packet_alloc();
  // All three are stored in the struct before this check, so closeAudioEncoder can free those that
  // were allocated.
  if (!e || !a->frame || !a->packet) return fail(error, "out of memory");
  e->sample_rate = format.rate;
  av_channel_layout_default(&e->ch_layout, format.channels);
  e->sample_fmt = aac ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
  e->time_base = AVRational{1, format.rate};
  if (aac) e->bit_rate = 96000 * format.channels;
  // Has to be set before the encoder is opened: such containers keep the codec's header once,
  // apart from the packets.
  if (muxer->oformat->flags & AVFMT_GLOBALHEADER) e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(e, codec, nullptr) < 0)
    return fail(error, "cannot encode sound of " + std::to_string(format.rate) + " Hz, " +
                           std::to_string(format.channels) + " channels with " + codec->name);
  a->stream = avformat_new_stream(muxer, nullptr);
  if (!a->stream) return fail(error, "out of memory");
  avcodec_parameters_from_context(a->stream->codecpar, e);
  a->stream->time_base = e->time_base;
  // Frames of the encoder's own size; one that takes any size gets frames of 4096.
  a->frame->nb_samples = e->frame_size > 0 ? e->frame_size : 4096;
  a->frame->format = e->sample_fmt;
  a->frame->sample_rate = e->sample_rate;
  if (av_channel_layout_copy(&a->frame->ch_layout, &e->ch_layout) < 0 || av_frame_get_buffer(a->frame, 0) < 0)
    return fail(error, "out of memory");
  return true;
}

bool writeAudioSamples(AudioEncoder* a, AVFormatContext* muxer, const float* samples, int64_t count,
                       std::string* error) {
  const int channels = a->encoder->ch_layout.nb_channels;
  a->pending.insert(a->pending.end(), samples, samples + count * channels);
  // fillFrame sets nb_samples to the same value for whole frames, so the size holds from one call
  // to the next. With 1024, a write of 1920 samples encodes one frame and leaves 896 per channel
  // pending.
  const int whole = a->frame->nb_samples;
  while (static_cast<int64_t>(a->pending.size()) >= static_cast<int64_t>(whole) * channels)
    if (!encodeFrame(a, muxer, whole, error)) return false;
  return true;
}

bool finishAudioEncoder(AudioEncoder* a, AVFormatContext* muxer, std::string* error) {
  const int channels = a->encoder->ch_layout.nb_channels;
  const int rest = static_cast<int>(a->pending.size()) / channels;
  // The last frame may be short: both encoders take a smaller last frame.
  if (rest > 0 && !encodeFrame(a, muxer, rest, error)) return false;
  // A null frame starts the flush: the encoder gives out the packets it held back and takes no
  // more samples afterwards.
  if (avcodec_send_frame(a->encoder, nullptr) < 0) return fail(error, "sound encoding failed");
  return drain(a, muxer, error);
}

void closeAudioEncoder(AudioEncoder* a) {
  avcodec_free_context(&a->encoder);
  av_frame_free(&a->frame);
  av_packet_free(&a->packet);
  a->pending.clear();
  a->stream = nullptr;
}
