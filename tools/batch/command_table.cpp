// The command table of tarnwick-sim and its overall help; each command lives in a file of its own.
#include "tools/batch/command_table.h"

#include <array>
#include <exception>
#include <new>
#include <ostream>

#include "tools/batch/atlas/atlas_command.h"
#include "tools/batch/cli/batch_output.h"
#include "tools/batch/commands/balance_command.h"
#include "tools/batch/commands/plot_command.h"
#include "tools/batch/commands/series_command.h"
#include "tools/batch/commands/sweep_command.h"

namespace {

// Picks a command by the first word of the command line and hands it the words that follow. One
// table serves both the lookup and the overall help, so a row added there is found and listed
// alike. The command's own status is passed on unchanged. Here, status 2 means the words name no
// command to run, and status 1 that writing the help failed or a command threw.
struct Command {
  std::string_view name;
  std::string_view summary;
  // The last argument says that `err` is a terminal, where a long command may draw its progress.
  int (*run)(std::span<const std::string_view>, std::ostream&, std::ostream&, bool);
};

// The size is written out by hand: a sixth row without raising it does not compile, while a size
// above the rows would leave an empty name with a null `run`. The lambdas drop the terminal flag
// for the two commands whose functions take no such argument.
constexpr std::array<Command, 5> kCommands{{
    {"series", "one run from a typed rate and a seed, as CSV or JSON",
     [](std::span<const std::string_view> args, std::ostream& out, std::ostream& err, bool) {
       return RunSeriesCommand(args, out, err);
     }},
    {"sweep", "every seed at one rate: per generation, the load's statistics", RunSweepCommand},
    {"balance", "the late load at every mutation percentage 0 to 100", RunBalanceCommand},
    {"atlas", "the late load at every cull, crossover and percentage; MPI", RunAtlasCommand},
    {"plot", "one run drawn to a PNG as the program's graph shows it",
     [](std::span<const std::string_view> args, std::ostream& out, std::ostream& err, bool) {
       return RunPlotCommand(args, out, err);
     }},
}};

void Usage(std::ostream& stream) {
  stream << "Usage: tarnwick-sim COMMAND [OPTIONS]\n"
            "\n"
            "The model of the Tarnwick program, run from the command line, bit for bit as the\n"
            "program runs it.\n"
            "\n"
            "Commands:\n";
  for (const Command& command : kCommands) {
    // Pads the name to ten columns, so "atlas" gets five spaces. The subtraction is unsigned: a
    // name longer than ten characters would wrap to a huge count instead of giving none.
    stream << "  " << command.name << std::string(10 - command.name.size(), ' ') << command.summary << "\n";
  }
  stream << "\n'tarnwick-sim COMMAND --help' explains a command's options.\n";
}

}  // namespace

int RunTarnwickSim(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                   bool errIsTerminal) {
  // With no command the help is an error message, so it goes to `err` with status 2; help that was
  // asked for goes to `out` with status 0.
  if (args.empty()) {
    Usage(err);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    if (args.size() > 1) {
      err << "tarnwick-sim: " << args[0] << " takes nothing after it, not \"" << ShownText(args[1]) << "\"\n"
          << "Try 'tarnwick-sim --help'.\n";
      return 2;
    }
    Usage(out);
    // The flush brings out a write error still hidden in the buffer, such as a full disk, while
    // the status can still report it.
    if (!out.flush()) {
      err << "tarnwick-sim: cannot write the output\n";
      return 1;
    }
    return 0;
  }
  for (const Command& command : kCommands) {
    if (args[0] != command.name) continue;
    // Limits end the command with a message, never an abort; the outputs are abandoned on the way.
    try {
      return command.run(args.subspan(1), out, err, errIsTerminal);
    } catch (const std::bad_alloc&) {
      // This handler has to stand before the general one, since std::bad_alloc is itself a
      // std::exception.
      err << "tarnwick-sim: out of memory\n";
    } catch (const std::exception& failure) {
      err << "tarnwick-sim: " << ShownText(failure.what()) << "\n";
    }
    // Reached only after one of the handlers above has printed its message.
    return 1;
  }
  err << "tarnwick-sim: unknown command \"" << ShownText(args[0]) << "\"\n"
      << "Try 'tarnwick-sim --help'.\n";
  return 2;
}
