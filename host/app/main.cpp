// mo3: the command-line host. Loads the operator module and drives it for a project.
#include <CLI/CLI.hpp>

#include "commands.h"
#include "edit_command.h"
#include "gui_sample_command.h"
#include "help_text.h"
#include "render_command.h"
#include "version.h"

int main(int argc, char** argv) {
  CLI::App app{"mo3: render and edit picture-in-picture compositions"};
  app.require_subcommand(0, 1);
  CommandOptions options;
  app.add_option("--module", options.module, "operator module (default: montavo3.so beside mo3, else in ../lib/montavo3)");
  bool version = false;
  app.add_flag("--version", version, "print mo3's version and the module's revision");
  // A subcommand is needed unless only the version is asked for.
  app.callback([&] {
    if (!version && app.get_subcommands().empty()) throw CLI::RequiredError("A subcommand");
  });

  auto* info = app.add_subcommand("info", "show the operator's tag list and revision");
  auto* exportCmd = app.add_subcommand("export", "print the effect's composition as JSON");
  exportCmd->add_option("project", options.project, "project file")->required();
  auto* importCmd = app.add_subcommand("import", "write the effect's composition from JSON");
  importCmd->add_option("project", options.project, "project file")->required();
  importCmd->add_option("composition", options.composition, "composition JSON")->required();
  auto* deleteCmd = app.add_subcommand("delete", "delete the effect's settings file");
  deleteCmd->add_option("project", options.project, "project file")->required();
  RenderOptions render;
  auto* renderCmd = app.add_subcommand("render", "render the effect to a video file or PNG sequence");
  renderCmd->add_option("project", render.project, "project file")->required();
  renderCmd->add_option("-o,--output", render.output, ".mp4, .mkv, .yuva, or NAME_%04d.png")->required();
  renderCmd->add_option("--from", render.from, "first frame (default 0)")->check(CLI::NonNegativeNumber);
  renderCmd->add_option("--to", render.to, "last frame (default the effect's last)")->check(CLI::NonNegativeNumber);
  renderCmd->add_flag("--preview", render.preview, "render at the project's preview size");
  renderCmd->add_option("--audio", render.audio, "whose sound: none, or a scene id (default the background scene's)");
  auto* guiSample = addGuiSampleCommand(app);
  EditOptions edit;
  auto* editCmd = addEditCommand(app, &edit);
  app.footer(kHelpFooter);  // after the subcommands, which would copy it into their own help

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (version) return runVersion(options.module);
  if (*info) return runInfo(options);
  if (*guiSample) return runGuiSample();
  if (*exportCmd) return runExport(options);
  if (*importCmd) return runImport(options);
  if (*editCmd) {
    edit.module = options.module;
    return runEdit(edit);
  }
  if (*renderCmd) {
    render.module = options.module;
    return runRender(render);
  }
  return runDelete(options);
}
