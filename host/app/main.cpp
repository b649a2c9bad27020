// mo3: the command-line host. Loads the operator module and drives it for a project.
#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "commands.h"
#include "edit_command.h"
#include "gui_sample_command.h"
#include "help_text.h"
#include "join_command.h"
#include "render_command.h"
#include "render_jobs.h"
#include "version.h"

namespace {

// A frame number as --from and --to take it, with a message a person reads.
const CLI::Validator kFrameNumber(
    [](std::string& text) -> std::string {
      // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
      // otherwise reject a good number.
      errno = 0;
      char* end = nullptr;
      const long long n = std::strtoll(text.c_str(), &end, 10);
      // Empty text needs its own test, because strtoll then leaves end at the terminator as if all
      // had been read. For "12x" end stops at the x, and the text is refused.
      if (text.empty() || *end || errno == ERANGE || n < 0 || n > INT32_MAX)
        return "must be a frame number from 0 to " + std::to_string(INT32_MAX) + ", not '" + text + "'";
      // To CLI11 an empty string from a validator means the value is accepted.
      return {};
    },
    "FRAME");

// CLI11's own words for a wrong command line, in mo3's form; 2 like any bad input.
int commandLineError(const CLI::App& app, const CLI::ParseError& e, int argc, char** argv) {
  std::string message = e.what();
  // The message continues a line that starts with "mo3: ", hence the small first letter. The cast
  // matters because tolower is undefined for negative char values.
  if (!message.empty()) message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
  // Called without arguments, get_subcommands lists those found on the command line; with an empty
  // filter, as below, it lists all that are registered. Errors inside a recognised subcommand keep
  // CLI11's message.
  if (app.get_subcommands().empty()) {
    std::string names;
    for (const CLI::App* sub : app.get_subcommands({})) names += (names.empty() ? "" : ", ") + sub->get_name();
    // The first word that is not an option is where the command belongs.
    int first = 1;
    while (first < argc && argv[first][0] == '-') first += std::string(argv[first]) == "--module" ? 2 : 1;
    // For "mo3 --module m.so rendr" the scan steps over the option and its value, from 1 to 3, and
    // names "rendr". The form --module=m.so is one word and takes one step. If only options were
    // given, first reaches or passes argc and no word is blamed.
    if (first < argc) message = "unknown command '" + std::string(argv[first]) + "': the commands are " + names;
    else if (dynamic_cast<const CLI::RequiredError*>(&e)) message = "no command given: the commands are " + names;
  }
  std::fprintf(stderr, "mo3: %s (mo3 --help explains)\n", message.c_str());
  return 2;
}

// The commands catch what they expect; anything else ends here instead of aborting.
template <typename Command>
int atTheEdge(Command command) {
  // The order of the handlers matters: bad_alloc and the JSON exception both derive from
  // std::exception, whose handler would take them if it came first. Each handler prints its line
  // and falls through to the return of 1.
  try {
    return command();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "mo3: out of memory\n");
  } catch (const nlohmann::json::exception&) {
    std::fprintf(stderr, "mo3: a value cannot be written or read as JSON\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mo3: failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "mo3: failed\n");
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"mo3: render and edit picture-in-picture compositions"};
  // Zero subcommands must be allowed here so that --version can stand alone; the callback below
  // narrows that. The upper limit of one is what lets the dispatch at the end test them in any
  // order.
  app.require_subcommand(0, 1);
  // CLI11 keeps references to the variables bound below and fills them during parse, so they have
  // to live in main until the command has run.
  CommandOptions options;
  app.add_option("--module", options.module, "operator module (default: montavo3.so beside mo3, else in ../lib/montavo3)");
  bool version = false;
  app.add_flag("--version", version, "print mo3's version and the module's revision");
  // A subcommand is needed unless only the version is asked for.
  app.callback([&] {
    // The callback runs as part of parse, once the flags are set, so this exception reaches the
    // ParseError handler below and becomes "no command given".
    if (!version && app.get_subcommands().empty()) throw CLI::RequiredError("A subcommand");
  });

  auto* info = app.add_subcommand("info", "show the operator's tag list and revision");
  auto* exportCmd = app.add_subcommand("export", "print the effect's composition as JSON");
  exportCmd->add_option("project", options.project, "project file")->required();
  auto* importCmd = app.add_subcommand("import", "write the effect's composition from JSON");
  importCmd->add_option("project", options.project, "project file")->required();
  importCmd->add_option("composition", options.composition, "composition JSON")->required();
  auto* schemaCmd = app.add_subcommand("schema", "print the JSON Schema of the composition");
  auto* deleteCmd = app.add_subcommand("delete", "delete the effect's settings file");
  deleteCmd->add_option("project", options.project, "project file")->required();
  RenderOptions render;
  auto* renderCmd = app.add_subcommand("render", "render the effect to a video file or PNG sequence");
  renderCmd->add_option("project", render.project, "project file")->required();
  renderCmd->add_option("-o,--output", render.output, ".mp4, .mkv, .yuva, or NAME_%04d.png")->required();
  renderCmd->add_option("--from", render.from, "first frame (default 0)")->check(kFrameNumber);
  renderCmd->add_option("--to", render.to, "last frame (default the effect's last)")->check(kFrameNumber);
  renderCmd->add_flag("--preview", render.preview, "render at the project's preview size");
  renderCmd->add_option("--audio", render.audio, "whose sound: none, or a scene id (default the background scene's)");
  // Set before parsing, so the core count stands unless --jobs replaces it.
  render.jobs = availableCores();
  renderCmd->add_option("--jobs", render.jobs, "processes rendering at once (default the number of cores)")
      ->check(CLI::PositiveNumber);
  renderCmd->add_option("--chunk", render.chunk, "render the K-th of N equal parts of the range (K/N)");
  // A worker's or a chunk's place in a longer render; mo3 passes it to its workers.
  renderCmd->add_option("--origin", render.origin, "frame the longer render began at")
      ->check(CLI::NonNegativeNumber)
      ->group("");
  JoinOptions join;
  auto* joinCmd = app.add_subcommand("join", "join chunk files of one render into one output, losslessly");
  joinCmd->add_option("output", join.output, ".mkv, .mp4 or .yuva")->required();
  // The first positional word goes to output and the rest to parts: "join all.mkv a.mkv b.mkv"
  // writes all.mkv from two parts.
  joinCmd->add_option("parts", join.parts, "the chunks, in frame order")->required();
  auto* guiSample = addGuiSampleCommand(app);
  EditOptions edit;
  auto* editCmd = addEditCommand(app, &edit);
  app.footer(kHelpFooter);  // after the subcommands, which would copy it into their own help

  // Requests for help arrive as exceptions derived from ParseError, so they are caught first;
  // app.exit prints the help and gives status 0.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return commandLineError(app, e, argc, argv);
  }
  return atTheEdge([&] {
    // Tested first, so --version wins even when a subcommand is given with it.
    if (version) return runVersion(options.module);
    if (*info) return runInfo(options);
    if (*schemaCmd) return runSchema();
    if (*guiSample) return runGuiSample();
    if (*exportCmd) return runExport(options);
    if (*importCmd) return runImport(options);
    if (*editCmd) {
      // --module belongs to the program, not to the subcommand, so its value is copied over once
      // parsing is done; render does the same.
      edit.module = options.module;
      return runEdit(edit);
    }
    if (*joinCmd) return runJoin(join);
    if (*renderCmd) {
      render.module = options.module;
      return runRender(render);
    }
    // Reached only for delete: the callback has made sure that a subcommand is present, and the
    // others are tested above. A new subcommand needs its own test before this line, or it would
    // delete the settings file.
    return runDelete(options);
  });
}
