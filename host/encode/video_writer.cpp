#include "encode/video_writer.h"

#include <sys/stat.h>
#include <sys/uio.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "encode/av_output.h"
#include "encode/output_file.h"

namespace fs = std::filesystem;

struct VideoWriter {
  VideoFileKind kind = VideoFileKind::kRawYuva;
  std::string path;
  std::string temporary;  // what is written until the output is complete; empty for sequences
  std::FILE* raw = nullptr;  // .yuva
  VideoFileKind planesOf = VideoFileKind::kRawYuva;
  bool interlaced = false;
  FrameConverter planes;       // .yuva of planes: set up by the first frame
  std::vector<uint8_t> packed;  // one frame of them
  AvOutput av;               // every other kind
  int width = 0, height = 0;
  int64_t frames = 0;
  std::string failure;  // set by the first failed write; later writes give it again
};

namespace {

bool fail(std::string* error, const std::string& text) {
  *error = text;
  return false;
}

// Rows handed to the system a batch at a time, straight from the pictures.
constexpr int kRowsPerWrite = 512;

// All of the vectors' bytes, however many calls that takes.
bool writeAll(int fd, iovec* v, int count) {
  while (count > 0) {
    ssize_t done = writev(fd, v, count);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return false;
    for (; count > 0 && static_cast<size_t>(done) >= v->iov_len; ++v, --count) done -= static_cast<ssize_t>(v->iov_len);
    if (count > 0) {
      v->iov_base = static_cast<uint8_t*>(v->iov_base) + done;
      v->iov_len -= static_cast<size_t>(done);
    }
  }
  return true;
}

bool writeRawWords(VideoWriter* w, const FrameRows& frame, std::string* error) {
  // Type-1 pixels are defined byte by byte, so memory order is the file order.
  const size_t rowBytes = static_cast<size_t>(frame.width()) * 4;
  bool ok = std::fflush(w->raw) == 0;
  iovec rows[kRowsPerWrite];
  for (int32_t y = 0; ok && y < frame.height();) {
    int count = 0;
    for (; count < kRowsPerWrite && y < frame.height(); ++count, ++y)
      rows[count] = {const_cast<uint8_t*>(frame.row(y)), rowBytes};
    ok = writeAll(fileno(w->raw), rows, count);
  }
  return ok || fail(error, "cannot write " + w->path + ": " + std::strerror(errno));
}

// The frame in the pixels of the encoder the writer's frames are meant for.
bool writeRawPlanes(VideoWriter* w, const FrameRows& frame, std::string* error) {
  if (!w->planes.planes) {
    if (!openEncoderConverter(&w->planes, w->planesOf, frame.width(), frame.height(), w->interlaced))
      return fail(error, "cannot convert " + std::to_string(frame.width()) + "x" + std::to_string(frame.height()) +
                             " frames");
    w->packed.resize(static_cast<size_t>(packedFrameBytes(&w->planes)));
  }
  if (!convertFramePacked(&w->planes, frame, w->packed.data())) return fail(error, "out of memory");
  if (std::fwrite(w->packed.data(), 1, w->packed.size(), w->raw) == w->packed.size()) return true;
  return fail(error, "cannot write " + w->path + ": " + std::strerror(errno));
}

// FFmpeg's side writes the temporary file; the user is told about the output.
bool namedAsOutput(const VideoWriter* w, bool ok, std::string* error) {
  if (ok || w->temporary.empty()) return ok;
  // The search restarts after each replacement, so a message that holds the temporary name more
  // than once is fully rewritten.
  for (size_t at; (at = error->find(w->temporary)) != std::string::npos;)
    error->replace(at, w->temporary.size(), w->path);
  return false;
}

// An output that exists and is no regular file (/dev/null, a pipe, a link to one) is
// written as it is: there is nothing to keep, and renaming would replace it.
bool isDevice(const std::string& path) {
  struct stat st;
  // stat follows links, so a link is judged by its target. A path that does not exist yet counts
  // as no device and gets a temporary file.
  return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

bool videoFileKind(const std::string& path, VideoFileKind* kind, std::string* error) {
  std::string ext = fs::path(path).extension().string();
  // tolower is undefined for negative values other than EOF, hence the cast through unsigned char.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only the file name is searched, so a % in a folder name does not count. Whether the pattern
  // really expands is checked when the output is opened.
  const bool pattern = fs::path(path).filename().string().find('%') != std::string::npos;
  if (ext == ".mp4") *kind = VideoFileKind::kMp4;
  else if (ext == ".mkv") *kind = VideoFileKind::kMkv;
  else if (ext == ".yuva") *kind = VideoFileKind::kRawYuva;
  else if (ext == ".png" && pattern) *kind = VideoFileKind::kPngSequence;
  else if (ext == ".png") return fail(error, path + ": a PNG sequence needs %d in its name (frame_%04d.png)");
  else return fail(error, path + ": unknown output type (.mp4, .mkv, .yuva, or NAME_%d.png)");
  return true;
}

VideoWriter* openVideoWriter(const VideoWriterSettings& settings, std::string* error) {
  VideoFileKind kind;
  if (!videoFileKind(settings.path, &kind, error)) return nullptr;
  if (settings.fps <= 0) {
    *error = "the frame rate must be positive";
    return nullptr;
  }
  if (settings.planesOf != VideoFileKind::kRawYuva && kind != VideoFileKind::kRawYuva) {
    *error = settings.path + ": only raw .yuva output holds an encoder's planes";
    return nullptr;
  }
  auto* w = new VideoWriter;
  w->kind = kind;
  w->path = settings.path;
  w->planesOf = settings.planesOf;
  w->interlaced = settings.interlaced;
  VideoWriterSettings opening = settings;
  if (kind != VideoFileKind::kPngSequence && !isDevice(settings.path)) {
    if (!checkOutputFolder(settings.path, error)) {
      delete w;
      return nullptr;
    }
    removeStaleOutputs(settings.path);
    w->temporary = opening.path = temporaryOutputName(settings.path);
  }
  bool opened;
  if (kind == VideoFileKind::kRawYuva) {
    w->raw = std::fopen(opening.path.c_str(), "wb");
    opened = w->raw || fail(error, "cannot write " + settings.path + ": " + std::strerror(errno));
  } else {
    opened = namedAsOutput(w, openAvOutput(&w->av, kind, opening, error), error);
  }
  if (!opened) {
    std::string ignored;
    closeAvOutput(&w->av, &ignored);
    delete w;
    return nullptr;
  }
  return w;
}

namespace {

// Why the frame cannot be written, or empty: it is a type-1 picture, or two fields
// of one size, and of the frames' size before it.
std::string unfit(const VideoWriter* w, const FrameRows& frame) {
  const auto picture = [](const Image* p) { return p && p->type == kImageYUVA && p->width > 0 && p->height > 0; };
  if (!picture(frame.first) || (frame.second && !picture(frame.second))) return "not a type-1 picture";
  if (frame.second && (frame.second->width != frame.first->width || frame.second->height != frame.first->height))
    return "fields of " + std::to_string(frame.first->width) + "x" + std::to_string(frame.first->height) + " and " +
           std::to_string(frame.second->width) + "x" + std::to_string(frame.second->height) + " make no frame";
  if (w->frames > 0 && (frame.width() != w->width || frame.height() != w->height))
    return "a frame of " + std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + " after frames of " +
           std::to_string(w->width) + "x" + std::to_string(w->height);
  return {};
}

// Appends one frame with `write` once the frame is known to follow the ones before;
// the first failure stays the writer's.
template <class Write>
bool appendFrame(VideoWriter* w, const FrameRows& frame, std::string* error, Write write) {
  if (!w->failure.empty()) return fail(error, w->failure);
  const std::string why = unfit(w, frame);
  if (!(why.empty() ? write() : fail(error, why))) {
    w->failure = *error;
    return false;
  }
  w->width = frame.width();
  w->height = frame.height();
  ++w->frames;
  return true;
}

bool writeFrameRows(VideoWriter* w, const FrameRows& frame, std::string* error) {
  return appendFrame(w, frame, error, [&] {
    if (!w->raw) return namedAsOutput(w, writeAvFrame(&w->av, frame, error), error);
    return w->planesOf == VideoFileKind::kRawYuva ? writeRawWords(w, frame, error) : writeRawPlanes(w, frame, error);
  });
}

}  // namespace

bool writeVideoFrame(VideoWriter* w, const Image* frame, std::string* error) {
  return writeFrameRows(w, {frame}, error);
}

bool writeVideoFields(VideoWriter* w, const Image* firstField, const Image* secondField, std::string* error) {
  return writeFrameRows(w, {firstField, secondField}, error);
}

int64_t videoPlanesBytes(VideoFileKind kind, int width, int height) {
  return kind == VideoFileKind::kRawYuva ? int64_t{width} * height * 4 : encoderFrameBytes(kind, width, height);
}

bool writeVideoPlanes(VideoWriter* w, const Image* shape, const uint8_t* planes, std::string* error) {
  return appendFrame(w, {shape}, error, [&] {
    if (w->raw) return fail(error, w->path + ": raw words take no encoder's planes");
    return namedAsOutput(w, writeAvPlanes(&w->av, shape, planes, error), error);
  });
}

bool videoFileCarriesSound(VideoFileKind kind) {
  return kind == VideoFileKind::kMp4 || kind == VideoFileKind::kMkv;
}

bool writeVideoSound(VideoWriter* w, const float* samples, int64_t count, std::string* error) {
  if (!w->failure.empty()) return fail(error, w->failure);
  // Before the first frame the muxer has no header or sound stream yet, so such samples are
  // dropped and reported as success.
  if (w->raw || w->frames == 0) return true;
  if (namedAsOutput(w, writeAvSound(&w->av, samples, count, error), error)) return true;
  w->failure = *error;
  return false;
}

int64_t videoFramesWritten(const VideoWriter* w) { return w->frames; }

namespace {

bool finishOutput(VideoWriter* w, std::string* error) {
  bool ok = true;
  closeFrameConverter(&w->planes);
  if (w->raw && std::fclose(w->raw) != 0) ok = fail(error, "cannot finish " + w->path + ": " + std::strerror(errno));
  if (!w->raw && !namedAsOutput(w, closeAvOutput(&w->av, error), error)) ok = false;
  return ok;
}

void removeTemporary(const VideoWriter* w) {
  std::error_code ec;
  if (!w->temporary.empty()) fs::remove(w->temporary, ec);
}

}  // namespace

bool closeVideoWriter(VideoWriter* w, std::string* error) {
  bool ok = finishOutput(w, error);
  // The file is closed by now, so the rename publishes complete contents. With no frames `ok` can
  // still be true, yet nothing is renamed and the temporary file is removed below.
  if (ok && w->frames > 0 && !w->temporary.empty()) ok = commitOutput(w->temporary, w->path, error);
  if (!ok || w->frames == 0) removeTemporary(w);
  delete w;
  return ok;
}

void discardVideoWriter(VideoWriter* w) {
  std::string ignored;
  // Finishing comes first even though the result is thrown away, since it closes the file and
  // frees the encoder and muxer.
  finishOutput(w, &ignored);
  removeTemporary(w);
  delete w;
}
