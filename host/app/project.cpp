/*
 * Turns a project's JSON into the global host session, checking each field as it is read: format
 * and preview size first, then scenes, storyboard and effect. The scene ids gathered on the way
 * are what the active scene and the storyboard entries are checked against, so the scenes have to
 * be read before both. The session is reset before it is filled, and an error thrown midway leaves
 * it partly filled, so a caller must not go on with it after a failure.
 */
#include "project.h"

#include <filesystem>
#include <set>

#include "json_fields.h"
#include "media/pattern.h"

namespace fs = std::filesystem;

namespace {

HostFormat readFormat(const JsonObject& o) {
  o.onlyKnown({"width", "height", "pixelAspect", "fps", "interlaced"});
  HostFormat f;
  f.width = static_cast<int32_t>(o.integer("width", 16, kHostMaxFrameWidth));
  f.height = static_cast<int32_t>(o.integer("height", 16, kHostMaxFrameHeight));
  if (f.height % 2 != 0) o.fail("height", "must be even (two fields)");
  f.pixelAspect = static_cast<int32_t>(o.integer("pixelAspect", 100, 10000, 1000));
  f.fps = static_cast<int32_t>(o.integer("fps", 1, 240, 25));
  f.interlaced = o.boolean("interlaced", false);
  return f;
}

HostScene readScene(const JsonObject& o, const fs::path& dir) {
  o.onlyKnown({"id", "name", "source", "frames"});
  HostScene s;
  s.id = static_cast<uint32_t>(o.integer("id", 1, UINT32_MAX));
  s.name = o.string("name", "Scene " + std::to_string(s.id));
  s.source = o.string("source");
  // A source that is not a pattern is a path from the project's folder: with the folder /p/show,
  // ../clips/a.mov becomes /p/clips/a.mov, while an absolute path replaces the folder altogether.
  if (!isPatternSource(s.source)) s.source = (dir / s.source).lexically_normal().string();
  else if (patternKind(s.source) == PatternKind::kNone)
    o.fail("source", "unknown pattern (pattern:bars, pattern:gradient, pattern:checker or pattern:noise)");
  s.frames = static_cast<int32_t>(o.integer("frames", 0, INT32_MAX, 0));
  return s;
}

}  // namespace

Project loadProject(const std::string& path) {
  Project p;
  p.file = fs::absolute(path).lexically_normal().string();
  p.dir = fs::path(p.file).parent_path().string();
  const Json json = readJsonFile(path);
  const JsonObject top{json, path, ""};
  if (!json.is_object()) top.fail("", "must be a JSON object");
  top.onlyKnown({"home", "format", "preview", "scenes", "activeScene", "storyboard", "effect"});

  hostResetSession();
  HostSession& s = hostSession();
  s.format = readFormat(top.object("format"));
  if (top.has("preview")) {
    const JsonObject pv = top.object("preview");
    pv.onlyKnown({"width", "height"});
    s.previewWidth = static_cast<int32_t>(pv.integer("width", 16, kHostMaxFrameWidth));
    s.previewHeight = static_cast<int32_t>(pv.integer("height", 16, kHostMaxFrameHeight));
    if (s.previewHeight % 2 != 0) pv.fail("height", "must be even (two fields)");
  } else {
    s.previewWidth = s.format.width / 2;
    // Half of an even height can be odd, and a frame needs two equal fields, so the lowest bit is
    // cleared: 1080 gives 540, while 1082 gives 541 and then 540.
    s.previewHeight = s.format.height / 2 & ~1;
  }

  std::set<uint32_t> ids;
  if (top.has("scenes")) {
    const Json& list = top.array("scenes");
    for (size_t i = 0; i < list.size(); ++i) {
      const JsonObject so = top.element("scenes", i);
      HostScene scene = readScene(so, p.dir);
      if (!ids.insert(scene.id).second) so.fail("id", "used by two scenes");
      s.scenes.push_back(scene);
    }
  }
  // Without this field the first scene listed is active, or 0 when there are no scenes. Scene ids
  // start at 1, so 0 is free to mean no scene and passes the check below.
  s.activeScene = static_cast<uint32_t>(
      top.integer("activeScene", 0, UINT32_MAX, s.scenes.empty() ? 0 : s.scenes.front().id));
  if (s.activeScene != 0 && !ids.count(s.activeScene)) top.fail("activeScene", "names no scene");

  if (top.has("storyboard")) {
    const Json& list = top.array("storyboard");
    for (size_t i = 0; i < list.size(); ++i) {
      const JsonObject eo = top.element("storyboard", i);
      eo.onlyKnown({"scene"});
      HostStoryboardEntry e;
      e.sceneId = static_cast<uint32_t>(eo.integer("scene", 1, UINT32_MAX));
      if (!ids.count(e.sceneId)) eo.fail("scene", "names no scene");
      s.storyboard.push_back(e);
    }
  }

  const JsonObject eff = top.object("effect");
  eff.onlyKnown({"frames", "storyboard", "handle", "startFrame"});
  // Zero frames loads without complaint here; runRender is what refuses an effect with nothing to
  // render.
  s.effect.frames = static_cast<int32_t>(eff.integer("frames", 0, 1000000));
  s.effect.storyboard = eff.boolean("storyboard", false);
  s.effect.handle = static_cast<int32_t>(eff.integer("handle", 1, INT32_MAX, 1));
  s.effect.startFrame = static_cast<int32_t>(eff.integer("startFrame", 0, INT32_MAX, 0));

  p.home = (fs::path(p.dir) / top.string("home", "home")).lexically_normal().string();
  hostSetHome(p.home);
  return p;
}
