// Decoding the video stream of a media file with FFmpeg: frame after frame for
// stills and animations, or any frame by its number once the file is indexed (the
// clip reader). Every frame decoded counts in HostSession::framesDecoded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

// The largest picture decoded from any file: a frame of 8192 x 8192 (the largest
// frame the host makes is 8191 words wide). Larger pictures are refused before they
// are decoded.
constexpr int32_t kMediaMaxPictureSide = 8192;
constexpr int64_t kMediaMaxPictureArea = int64_t{kMediaMaxPictureSide} * kMediaMaxPictureSide;

enum class MediaAccess {
  kAnyFile,  // a project's clip: any container FFmpeg reads from a local file
  kLibrary,  // the media library: picture and video containers only, so that no
             // playlist or reference file can lead FFmpeg to files outside KVHOME
};

struct MediaVideo {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;  // the frame last decoded
  int stream = -1;
  std::string path;
  std::string failure;  // why the last mediaVideoOpen failed, in FFmpeg's words or ours
  MediaAccess access = MediaAccess::kAnyFile;
  // Filled by mediaVideoIndex: the presentation time of every frame in order, and
  // the frame numbers of the key frames (those the container's index lists, when it
  // was numbered from that index). They survive mediaVideoClose, so that an
  // indexed file can be closed and opened again without reading it twice.
  std::vector<int64_t> times;
  std::vector<int32_t> keys;
  int32_t position = -1;  // number of the frame in `frame`, -1 for none
  bool draining = false;  // the demuxer is at its end, the decoder gives out the rest
  bool ended = false;     // no frame follows

  MediaVideo() = default;
  MediaVideo(const MediaVideo&) = delete;
  MediaVideo& operator=(const MediaVideo&) = delete;
  ~MediaVideo();
};

// Opens the file's best video stream; false (and nothing open, `failure` saying
// why) when it cannot be read, has none, is larger than the limit above, or its
// decoder cannot start.
bool mediaVideoOpen(MediaVideo* video, const std::string& path, MediaAccess access);
// Whether the open file's frames each stand alone (raw video, FFV1, ProRes, JPEG...):
// its decoder then holds no pictures between frames.
bool mediaVideoIntraOnly(const MediaVideo* video);
// Frees the decoder and the demuxer; the index stays.
void mediaVideoClose(MediaVideo* video);
// Numbers the open file's frames, then starts again at the first: from the
// container's seek index and the frame rate where the stream has both (reading only
// the packets after its last key frame), else by reading the whole file once. False
// when the stream carries no timestamps or no frame.
bool mediaVideoIndex(MediaVideo* video);
// The next frame in presentation order, or null at the end or on an error.
const AVFrame* mediaVideoNext(MediaVideo* video);
// Frame `number` of an indexed file, or null.
const AVFrame* mediaVideoFrameAt(MediaVideo* video, int32_t number);
// Opens the file again at its first frame (seeking to the start is not reliable in
// every demuxer).
bool mediaVideoRestart(MediaVideo* video);

// FFmpeg's last error line in this thread since the last mediaVideoOpen; empty for none.
const std::string& mediaLastError();

// One warning through the host logger naming the file, and why when that is known.
void mediaWarn(const char* what, const std::string& file, const std::string& reason = {});

// Silences FFmpeg's own messages while it lives: a damaged file is reported once, by
// the host, instead of line after line by the demuxer and decoder. FFmpeg's last
// error line of the calling thread is kept for that report (mediaLastError).
struct MediaQuiet {
  int level;
  MediaQuiet();
  ~MediaQuiet();
  MediaQuiet(const MediaQuiet&) = delete;
  MediaQuiet& operator=(const MediaQuiet&) = delete;
};
