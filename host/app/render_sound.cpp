#include "render_sound.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <new>
#include <string>

#include "core/session.h"
#include "host/nsl.h"
#include "nsl/clip_layout.h"

struct SoundSource {
  MediaAudio* audio = nullptr;  // null: the source has no sound
};

struct RenderSound {
  SoundChoice choice;
  int32_t fps = 25;
  AudioFormat format;
  std::map<std::string, SoundSource> sources;  // by the scene's source
};

namespace {

// Rounded toward minus infinity, for frame offsets before the effect's start.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

int64_t firstSample(const RenderSound* s, int64_t frame) { return floorDiv(frame * s->format.rate, s->fps); }

// Where the pictures of effect frame t come from: a clip and its frame; false for a
// frame that shows no clip (past the storyboard's end, a clip without frames).
bool clipOfFrame(const RenderSound* s, int32_t t, ClipRange* clip, int32_t* clipFrame) {
  if (s->choice.kind == SoundChoice::kScene) {
    // A scene clip under the effect loops from the effect's start, as the background does.
    if (!hostClipOfScene(s->choice.scene, clip) || clip->length <= 0) return false;
    *clipFrame = t % clip->length;
    return true;
  }
  const int32_t field = nslSBGetFinalFrame(t + hostSession().effect.startFrame, 1);
  return field >= 0 && hostClipAtFrame(field / 2, clip, clipFrame);
}

// The scenes whose sound the render may carry, in the order they play.
std::vector<const HostScene*> candidateScenes(const SoundChoice& choice) {
  std::vector<const HostScene*> scenes;
  const HostSession& s = hostSession();
  for (const HostScene& scene : s.scenes)
    if (choice.kind == SoundChoice::kScene && scene.id == choice.scene) scenes.push_back(&scene);
  if (choice.kind == SoundChoice::kBackground)
    for (const HostStoryboardEntry& e : s.storyboard)
      for (const HostScene& scene : s.scenes)
        if (scene.id == e.sceneId) scenes.push_back(&scene);
  return scenes;
}

std::string sceneName(const HostScene& scene) {
  return "scene " + std::to_string(scene.id) + " (" + scene.name + ")";
}

}  // namespace

bool parseSoundChoice(const std::string& text, SoundChoice* choice) {
  if (text.empty()) {
    *choice = {};
    return true;
  }
  if (text == "none") {
    *choice = {SoundChoice::kNone, 0};
    return true;
  }
  if (text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10) return false;
  const unsigned long id = std::stoul(text);
  if (id == 0 || id > UINT32_MAX) return false;
  *choice = {SoundChoice::kScene, static_cast<uint32_t>(id)};
  return true;
}

RenderSound* openRenderSound(const SoundChoice& wanted, int32_t fps, std::vector<std::string>* notes,
                             std::string* error) {
  if (wanted.kind == SoundChoice::kNone) return nullptr;
  const HostSession& session = hostSession();
  SoundChoice choice = wanted;
  // Off the storyboard, the background scene is the active scene.
  if (choice.kind == SoundChoice::kBackground && !session.effect.storyboard) {
    if (session.activeScene == 0) return nullptr;
    choice = {SoundChoice::kScene, session.activeScene};
  }
  const std::vector<const HostScene*> scenes = candidateScenes(choice);
  if (wanted.kind == SoundChoice::kScene && scenes.empty()) {
    *error = "--audio " + std::to_string(wanted.scene) + ": the project has no such scene";
    return nullptr;
  }
  auto* sound = new (std::nothrow) RenderSound;
  if (!sound) return nullptr;
  sound->choice = choice;
  sound->fps = fps;
  // The first scene with sound sets the render's; the others are resampled to it.
  for (const HostScene* scene : scenes) {
    if (sound->sources.count(scene->source)) continue;
    const AudioFormat stored = mediaAudioFormat(scene->source);
    if (stored.channels == 0) {
      notes->push_back(sceneName(*scene) + " has no sound");
      sound->sources[scene->source] = {};
      continue;
    }
    if (sound->format.channels == 0) sound->format = stored;
    sound->sources[scene->source] = {mediaAudioOpen(scene->source, sound->format)};
  }
  if (sound->format.channels == 0) {
    closeRenderSound(sound);
    return nullptr;
  }
  return sound;
}

AudioFormat renderSoundFormat(const RenderSound* sound) { return sound->format; }

bool renderSoundOfFrame(RenderSound* s, int32_t t, std::vector<float>* samples, std::string* error) {
  const int64_t first = firstSample(s, t);
  const auto count = static_cast<int32_t>(firstSample(s, int64_t{t} + 1) - first);
  samples->assign(static_cast<size_t>(count) * static_cast<size_t>(s->format.channels), 0.0f);
  ClipRange clip;
  int32_t clipFrame;
  if (!clipOfFrame(s, t, &clip, &clipFrame)) return true;
  const auto found = s->sources.find(clip.scene->source);
  if (found == s->sources.end() || !found->second.audio) return true;
  // The clip's sound keeps its distance from the effect's: samples of a run of
  // frames that plays a clip straight on follow one another without a seam.
  const int64_t from = first + floorDiv((int64_t{clipFrame} - t) * s->format.rate, s->fps);
  if (mediaAudioRead(found->second.audio, from, count, samples->data())) return true;
  *error = "cannot decode the sound of " + sceneName(*clip.scene);
  return false;
}

void closeRenderSound(RenderSound* sound) {
  if (!sound) return;
  for (auto& [source, s] : sound->sources) mediaAudioClose(s.audio);
  delete sound;
}

RenderSound* openOutputSound(const std::string& output, const SoundChoice& choice, std::string* error) {
  VideoFileKind kind;
  std::string ignored;  // a path of no kind fails when the writer opens it
  if (choice.kind == SoundChoice::kNone || !videoFileKind(output, &kind, &ignored)) return nullptr;
  std::vector<std::string> notes;
  RenderSound* sound = openRenderSound(choice, hostSession().format.fps, &notes, error);
  if (videoFileCarriesSound(kind)) {
    for (const std::string& note : notes) std::fprintf(stderr, "mo3: %s\n", note.c_str());
    return sound;
  }
  if (sound) std::fprintf(stderr, "mo3: %s: this kind of output carries no sound\n", output.c_str());
  closeRenderSound(sound);
  return nullptr;
}

bool writeFrameSound(VideoWriter* writer, RenderSound* sound, int32_t f, std::string* error) {
  if (!sound) return true;
  std::vector<float> samples;
  if (!renderSoundOfFrame(sound, f, &samples, error)) return false;
  const int64_t count = static_cast<int64_t>(samples.size()) / sound->format.channels;
  return writeVideoSound(writer, samples.data(), count, error);
}
