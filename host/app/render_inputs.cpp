/*
 * Collects the paths a render reads, then works from that list: one check looks for an output that
 * is also an input, another tries to read one picture from each clip and media file. The use text
 * kept with a path is more than a label. Clips are recognised by its "scenes[" prefix, and the
 * warning about a missing composition matches the settings file's text exactly, so rewording
 * either changes behaviour.
 */
#include "render_inputs.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <utility>

#include "composition_format.h"
#include "core/session.h"
#include "encode/output_file.h"
#include "encode/video_writer.h"
#include "media/video.h"
#include "operator_view.h"
#include "tx/media_name.h"

namespace {

// The media files of one record: every media name field that names a path below home.
void addMediaFiles(std::span<const FieldDef> fields, const void* record, const std::string& where,
                   std::vector<RenderInput>* inputs) {
  for (const FieldDef& f : fields) {
    std::string path;
    if (f.type == FieldType::Media && hostMediaNamePath(static_cast<const uint8_t*>(record) + f.offset, &path))
      inputs->push_back({hostSession().kvhome + path, where + f.name, true});
  }
}

}  // namespace

std::vector<RenderInput> renderInputs(const Project& project, bool* composed) {
  std::vector<RenderInput> inputs{{project.file, "the project"}};
  const std::vector<HostScene>& scenes = hostSession().scenes;
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].source.rfind("pattern:", 0) != 0)
      inputs.push_back({scenes[i].source, "scenes[" + std::to_string(i) + "].source"});
  Composition c;
  const std::string settings = openComposition(&c) ? settingsFilePath(c) : std::string();
  inputs.push_back({settings, "the settings file"});
  std::error_code ec;
  *composed = !settings.empty() && std::filesystem::exists(settings, ec);
  // Without a settings path there is nothing to read, but the entry with its empty path stays in
  // the list, so that the warning about a missing composition still finds it.
  if (settings.empty()) return inputs;
  readSettingsFile(&c);
  addMediaFiles(compositionFields(), &c, "", &inputs);
  int32_t n = 0;
  // The node pointer doubles as the layer record, so the field offsets count from the node's first
  // byte.
  for (ListNode* l = lstFirst(&c.layers); l; l = lstNext(l), ++n)
    addMediaFiles(layerFields(), l, "layers[" + std::to_string(n) + "].", &inputs);
  // The inputs hold their own strings, so the layer records can be freed before the list is
  // returned.
  freeLayerRecords(&c.layers);
  return inputs;
}

std::vector<std::string> renderOutputFiles(const std::string& output, int32_t from, int32_t to) {
  VideoFileKind kind;
  std::string ignored;
  if (!videoFileKind(output, &kind, &ignored) || kind != VideoFileKind::kPngSequence) return {output};
  std::vector<std::string> names;
  for (int32_t f = from; f <= to; ++f) names.push_back(sequencePictureName(output, f));
  return names;
}

const RenderInput* sameFileAsAnInput(const std::vector<std::string>& outputs,
                                     const std::vector<RenderInput>& inputs) {
  std::set<std::pair<dev_t, ino_t>> existing;
  struct stat st;
  for (const std::string& o : outputs)
    if (stat(o.c_str(), &st) == 0) existing.insert({st.st_dev, st.st_ino});
  if (existing.empty()) return nullptr;
  // The answer points into inputs, so it holds only while that vector lives unchanged.
  for (const RenderInput& i : inputs)
    if (stat(i.path.c_str(), &st) == 0 && existing.count({st.st_dev, st.st_ino})) return &i;
  return nullptr;
}

bool checkSources(const Project& project, const std::vector<RenderInput>& inputs, std::string* error) {
  std::set<std::string> checked;
  for (const RenderInput& i : inputs) {
    const bool clip = i.use.rfind("scenes[", 0) == 0;
    // A path used several times is opened once, under its first use. renderInputs lists clips
    // before media, so a file that is both is judged as a clip, and failing to read it stops the
    // render instead of giving a warning.
    if ((!clip && !i.media) || !checked.insert(i.path).second) continue;
    MediaVideo video;
    const bool read = mediaVideoOpen(&video, i.path, clip ? MediaAccess::kAnyFile : MediaAccess::kLibrary) &&
                      mediaVideoNext(&video);
    if (read) continue;
    const std::string why = !video.failure.empty() ? video.failure
                            : !mediaLastError().empty() ? mediaLastError()
                                                        : "no picture in it";
    if (clip) {
      *error = project.file + ": " + i.use + ": " + i.path + ": " + why;
      return false;
    }
    std::fprintf(stderr, "mo3: warning: %s: %s cannot be read: %s\n", i.use.c_str(), i.path.c_str(), why.c_str());
    hostSession().reportedMedia.insert(i.path);
  }
  return true;
}
