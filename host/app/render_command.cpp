#include "render_command.h"

#include <csignal>
#include <cstdio>

#include "animation_lead.h"
#include "core/session.h"
#include "encode/video_writer.h"
#include "format_frame.h"
#include "host/op.h"
#include "json_fields.h"
#include "module.h"
#include "project.h"
#include "render_inputs.h"
#include "render_jobs.h"
#include "render_progress.h"
#include "render_sound.h"

namespace {

volatile std::sig_atomic_t gInterrupted = 0;  // the signal that asked to stop

void onInterrupt(int signal) { gInterrupted = signal; }

// Ctrl-C and SIGTERM ask the render to stop after the current frame, so that the
// output is finished and renamed to its final name; a second one, with the handler
// reset, ends the program at once.
struct InterruptGuard {
  struct sigaction previousInt {}, previousTerm {};
  InterruptGuard() {
    gInterrupted = 0;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
  }
  ~InterruptGuard() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
  }
};

int fail(const std::string& message, int code) {
  std::fprintf(stderr, "mo3: %s\n", message.c_str());
  return code;
}

// The two fields of the frame being rendered, as the operator hands them over.
struct FieldPair {
  Image* fields[2] = {nullptr, nullptr};
  int parity = 0;             // of the field asked for now
  int32_t wholeFrameHeight;   // a picture this tall is a frame; the field is cut from it
};

// The output sink: keeps the field asked for. Preview answers are whole preview
// frames, from which the host takes the lines of the field it asked for.
void takeField(FieldPair* pair, Image* image) {
  if (image && image->height == pair->wholeFrameHeight) {
    Image* field = opMakeField(image, 0, pair->parity);
    opFreeImage(image);
    image = field;
  }
  opFreeImage(pair->fields[pair->parity]);  // a second answer to one request replaces the first
  pair->fields[pair->parity] = image;
}

void releaseFields(FieldPair* pair) {
  for (Image*& field : pair->fields) {
    opFreeImage(field);
    field = nullptr;
  }
}

OperatorContext renderContext(uint16_t action, bool preview) {
  OperatorContext c = makeContext(action);
  c.flags = preview ? kFlagPreviewSize : 0;
  return c;
}

// Both fields of one frame into the pair: progressive formats ask twice for the
// frame's moment (field 2f, parity 0 and 1), interlaced ones for fields 2f and 2f + 1.
bool renderFields(const OperatorModule& m, int32_t frame, bool preview, FieldPair* pair, std::string* error) {
  const bool interlaced = hostSession().format.interlaced;
  for (int parity = 0; parity < 2; ++parity) {
    OperatorContext c = renderContext(kActionRenderField, preview);
    c.fieldNumber = static_cast<uint32_t>(2 * frame + (interlaced ? parity : 0));
    if (parity) c.flags |= kFlagFieldParity;
    pair->parity = parity;
    if (m.action(&c) != 0 || !pair->fields[parity]) {
      *error = "the operator could not render field " + std::to_string(c.fieldNumber) + " (frame " +
               std::to_string(frame) + ")";
      return false;
    }
  }
  return true;
}

// The frame of the pair's fields, interleaved: a full render's is brought to the
// format's size, a preview's stays as it is. Fields that make the frame as they are
// are written from where they lie, without a woven copy.
bool writeFields(VideoWriter* writer, const FieldPair& pair, int32_t frame, bool preview, std::string* error) {
  const HostFormat& format = hostSession().format;
  if (preview || fieldsMakeAFrame(pair.fields[0], format))
    return writeVideoFields(writer, pair.fields[0], pair.fields[1], error);
  Image* whole = formatFrame(pair.fields[0], pair.fields[1], format);
  if (!whole) *error = "the two fields of frame " + std::to_string(frame) + " do not make a frame";
  const bool written = whole && writeVideoFrame(writer, whole, error);
  opFreeImage(whole);
  return written;
}

using Outcome = RenderOutcome;

// Actions 1, 3 and 2 over the range; action 2 follows action 1 whatever it answered,
// so that the operator releases what it prepared. Animations are led to where a
// render begun at the origin has them.
Outcome renderRange(const OperatorModule& m, const RenderOptions& o, int32_t last, VideoWriter* writer,
                    RenderSound* sound, FieldPair* pair, RenderProgress* progress, std::string* error) {
  Outcome outcome = Outcome::kDone;
  leadAnimations(o.origin, o.from, o.preview);
  const OperatorContext begin = renderContext(kActionBeginRender, o.preview);
  if (m.action(&begin) != 0) {
    *error = "the operator could not prepare the render";
    outcome = Outcome::kFailed;
  }
  for (int32_t f = o.from; outcome == Outcome::kDone && f <= last; ++f) {
    const bool rendered = renderFields(m, f, o.preview, pair, error);
    clearAnimationLead();
    const bool written = rendered && writeFields(writer, *pair, f, o.preview, error) &&
                         writeFrameSound(writer, sound, f, error);
    releaseFields(pair);
    if (!written) {
      outcome = Outcome::kFailed;
      break;
    }
    advanceProgress(progress);
    if (gInterrupted) outcome = Outcome::kInterrupted;
  }
  const OperatorContext end = renderContext(kActionEndRender, o.preview);
  m.action(&end);
  clearAnimationLead();
  return outcome;
}

std::string framesText(int64_t n) { return std::to_string(n) + (n == 1 ? " frame" : " frames"); }

// A render of an effect without a settings file draws the background alone.
void warnWithoutComposition(const std::vector<RenderInput>& inputs) {
  const HostSession& s = hostSession();
  const std::string owner = s.effect.storyboard ? "the storyboard effect" : "scene " + std::to_string(s.activeScene);
  for (const RenderInput& i : inputs)
    if (i.use == "the settings file")
      std::fprintf(stderr, "mo3: warning: %s has no composition (no settings file %s); rendering the background alone\n",
                   owner.c_str(), i.path.c_str());
}

// Finishes the output, or discards it after a failure (a sequence keeps every
// picture written whole), and says what the output holds; the exit code.
int closeOutput(VideoWriter* writer, Outcome outcome, const RenderOptions& o, const std::string& error,
                const RenderProgress& progress) {
  const int64_t written = videoFramesWritten(writer);
  VideoFileKind kind;
  std::string ignored;
  const bool sequence = videoFileKind(o.output, &kind, &ignored) && kind == VideoFileKind::kPngSequence;
  const std::string untouched = "nothing written, " + o.output + " left as it was";
  if (outcome == Outcome::kFailed && !sequence) {
    discardVideoWriter(writer);
    return fail(error + "; " + untouched, 1);
  }
  std::string closeError;
  if (!closeVideoWriter(writer, &closeError))
    return fail((outcome == Outcome::kFailed ? error : closeError) + "; " +
                    (sequence ? "the pictures written before stay" : untouched),
                1);
  const std::string held = written == 0 ? "nothing written"
                                        : o.output + " holds " + framesText(written) + " from frame " +
                                              std::to_string(o.from);
  switch (outcome) {
    case Outcome::kInterrupted:
      return fail(std::string(gInterrupted == SIGTERM ? "terminated" : "interrupted") + "; " + held,
                  gInterrupted == SIGTERM ? 143 : 130);
    case Outcome::kFailed: return fail(error + "; " + held, 1);
    case Outcome::kDone: break;
  }
  std::fprintf(stderr, "mo3: wrote %s: %s in %.1f s (%.1f fps)\n", o.output.c_str(), framesText(written).c_str(),
               progressSeconds(progress), framesPerSecond(progress));
  return 0;
}

// The range of o into the writer, in this process or with workers (o.jobs > 1),
// the operator's fields taken from the output sink.
Outcome renderInto(const OperatorModule& m, const RenderOptions& o, VideoWriter* writer, RenderSound* sound,
                   RenderProgress* progress, std::string* error) {
  const HostSession& s = hostSession();
  FieldPair pair;
  pair.wholeFrameHeight = o.preview ? s.previewHeight : s.format.height;
  hostSession().outputSink = [&pair](Image* image) { takeField(&pair, image); };
  Outcome outcome;
  if (o.jobs > 1 && o.to > o.from) {
    // The frames as writeFields writes them: the format's size, or the preview's.
    const int32_t width = o.preview ? s.previewWidth : s.format.width;
    const int32_t height = o.preview ? s.previewHeight : s.format.height;
    outcome = renderWithJobs({&o, &m, width, height, writer, sound, progress, &gInterrupted}, error);
  } else {
    outcome = renderRange(m, o, o.to, writer, sound, &pair, progress, error);
  }
  hostSession().outputSink = nullptr;
  releaseFields(&pair);
  return outcome;
}

}  // namespace

bool chunkRange(const std::string& text, int32_t from, int32_t last, int32_t* first, int32_t* end,
                std::string* error) {
  long k = 0, n = 0;
  char slash = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%ld%c%ld%c", &k, &slash, &n, &rest) != 3 || slash != '/' || n < 1 || k < 1 ||
      k > n) {
    *error = "--chunk " + text + ": not K/N with 1 <= K <= N";
    return false;
  }
  const int64_t total = int64_t{last} - from + 1;
  if (n > total) {
    *error = "--chunk " + text + ": more chunks than the " + framesText(total) + " of the range";
    return false;
  }
  // Part k starts at the k-th N-th of the range, rounded down: sizes differ by one at most.
  *first = static_cast<int32_t>(from + total * (k - 1) / n);
  *end = static_cast<int32_t>(from + total * k / n - 1);
  return true;
}

int runRender(const RenderOptions& options) {
  Project project;
  try {
    project = loadProject(options.project);
  } catch (const InputError& e) {
    return fail(e.what(), 2);
  }
  const HostSession& s = hostSession();
  RenderOptions o = options;
  o.to = o.to < 0 ? s.effect.frames - 1 : o.to;
  int32_t& last = o.to;
  if (s.effect.frames < 1) return fail(o.project + ": effect.frames: the effect has no frames", 2);
  if (o.from < 0 || o.from > last || last >= s.effect.frames)
    return fail("--from " + std::to_string(o.from) + " --to " + std::to_string(last) +
                    ": not a range of the effect's frames 0 to " + std::to_string(s.effect.frames - 1),
                2);
  if (o.origin < 0 || o.origin > o.from) o.origin = o.from;
  std::string chunkError;
  if (!o.chunk.empty() && !chunkRange(o.chunk, o.from, last, &o.from, &last, &chunkError))
    return fail(chunkError, 2);
  if (o.jobs < 1) return fail("--jobs " + std::to_string(o.jobs) + ": not a number of processes", 2);
  bool composed = false;
  const std::vector<RenderInput> inputs = renderInputs(project, &composed);
  if (const RenderInput* input = sameFileAsAnInput(renderOutputFiles(o.output, o.from, last), inputs))
    return fail(o.output + ": is the same file as " + input->use + " (" + input->path +
                    "), which the render reads; choose another output",
                2);
  std::string error;
  if (!checkSources(project, inputs, &error)) return fail(error, 2);
  if (!composed) warnWithoutComposition(inputs);

  SoundChoice choice;
  if (!parseSoundChoice(o.audio, &choice))
    return fail("--audio " + o.audio + ": not none or a scene id", 2);
  OperatorModule m;
  if (!loadOperatorModule(o.module.empty() ? defaultModulePath() : o.module, &m, &error)) return fail(error, 1);
  RenderSound* sound = openOutputSound(o.output, choice, &error);
  if (!error.empty()) {
    unloadOperatorModule(&m);
    return fail(error, 2);
  }
  const AudioFormat audio = sound ? renderSoundFormat(sound) : AudioFormat{};
  VideoWriter* writer = openVideoWriter({o.output, s.format.fps, s.format.interlaced, o.from, audio}, &error);
  if (!writer) {
    unloadOperatorModule(&m);
    closeRenderSound(sound);
    return fail(error, 2);
  }

  RenderProgress progress = startProgress(last - o.from + 1);
  Outcome outcome;
  {
    InterruptGuard interrupt;
    outcome = renderInto(m, o, writer, sound, &progress, &error);
  }
  endProgress(progress);
  unloadOperatorModule(&m);
  closeRenderSound(sound);

  return closeOutput(writer, outcome, o, error, progress);
}

int renderWorkerBlock(const OperatorModule& m, const RenderOptions& block) {
  const HostSession& s = hostSession();
  std::string error;
  VideoFileKind planesOf = VideoFileKind::kRawYuva;
  if (!block.planesOf.empty() && !videoFileKind(block.planesOf, &planesOf, &error)) return fail(error, 2);
  VideoWriter* writer =
      openVideoWriter({block.output, s.format.fps, s.format.interlaced, block.from, {}, planesOf}, &error);
  if (!writer) return fail(error, 2);
  RenderOptions one = block;
  one.jobs = 1;
  RenderProgress progress = startProgress(block.to - block.from + 1);
  const Outcome outcome = renderInto(m, one, writer, nullptr, &progress, &error);
  endProgress(progress);
  return closeOutput(writer, outcome, one, error, progress);
}
