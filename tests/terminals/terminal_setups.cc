/*
 * Holds the table of terminals that a session can start, each with its command line, needed
 * programs, extra environment and, for the multiplexers, a function that writes configuration.
 * TerminalSession calls that function first and then builds the command with the same home
 * directory, so a file name written by the one must match what the other passes or what the
 * program looks up under HOME.
 */
#include "tests/terminals/terminal_setups.h"

#include <fstream>

namespace dirweave::terminals {

namespace {

using Command = std::vector<std::string>;

// Makes Mesa render OpenGL on the processor, so these terminals need no graphics hardware behind
// the virtual display.
constexpr char kSoftwareGl[] = "LIBGL_ALWAYS_SOFTWARE=1";

void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

Command InXterm(Command inner) {
  // xterm takes everything after -e as the command to run, so -e has to stay the last option
  // before `inner`.
  Command command{"xterm", "-geometry", "80x25+0+0", "-e"};
  command.insert(command.end(), inner.begin(), inner.end());
  return command;
}

// tmux without a status line (so the pane has all 25 rows) and with a short wait after ESC,
// so that the Esc key followed at once by a letter stays two keys.
void ConfigureTmux(const std::string& home) {
  WriteFile(home + "/tmux.conf", "set -g status off\nset -sg escape-time 20\n");
}

void ConfigureScreen(const std::string& home) {
  // GNU screen finds .screenrc through HOME, so its command names no file. Without the first
  // setting a start page could wait for a key; the second limits the wait within a key sequence to
  // 20 ms.
  WriteFile(home + "/.screenrc", "startup_message off\nmaptimeout 20\n");
}

}  // namespace

const std::vector<TerminalSetup>& TerminalSetups() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The lambdas must capture nothing, as `command` is a plain function pointer. An entry
  // that stops after its command leaves `configure` null, which the session checks.
  static const std::vector<TerminalSetup> kSetups = {
      {"xterm",
       {"xterm"},
       {},
       [](const std::string& driver, const std::string&) {
         return InXterm({"sh", driver});
       }},
      {"urxvt",
       {"urxvt"},
       {},
       [](const std::string& driver, const std::string&) {
         return Command{"urxvt", "-geometry", "80x25+0+0", "-e", "sh", driver};
       }},
      {"st",
       {"st"},
       {},
       [](const std::string& driver, const std::string&) {
         return Command{"st", "-g", "80x25+0+0", "-e", "sh", driver};
       }},
      {"kitty",
       {"kitty"},
       {kSoftwareGl},
       [](const std::string& driver, const std::string&) {
         // NONE keeps kitty from reading a configuration file. The initial size applies only when
         // the remembered size is off, and the suffix c counts cells where a bare number would
         // mean pixels.
         return Command{"kitty",
                        "--config",
                        "NONE",
                        "-o",
                        "remember_window_size=no",
                        "-o",
                        "initial_window_width=80c",
                        "-o",
                        "initial_window_height=25c",
                        "sh",
                        driver};
       }},
      {"alacritty",
       {"alacritty"},
       {kSoftwareGl},
       [](const std::string& driver, const std::string&) {
         return Command{"alacritty",
                        "-o",
                        "window.dimensions.columns=80",
                        "-o",
                        "window.dimensions.lines=25",
                        "-e",
                        "sh",
                        driver};
       }},
      {"xfce4-terminal",
       {"xfce4-terminal", "dbus-run-session"},
       {},
       [](const std::string& driver, const std::string&) {
         // dbus-run-session starts a private session bus that lasts as long as its command. With
         // --disable-server the terminal does not register there as a server and opens the window
         // in its own process.
         return Command{"dbus-run-session",
                        "--",
                        "xfce4-terminal",
                        "--disable-server",
                        "--geometry",
                        "80x25+0+0",
                        "-x",
                        "sh",
                        driver};
       }},
      {"mlterm",
       {"mlterm"},
       {},
       [](const std::string& driver, const std::string&) {
         return Command{"mlterm", "-g", "80x25+0+0", "-e", "sh", driver};
       }},
      {"zutty",
       {"zutty"},
       {kSoftwareGl},
       [](const std::string& driver, const std::string&) {
         return Command{"zutty", "-geometry", "80x25", "-e", "sh", driver};
       }},
      {"pterm",
       {"pterm"},
       {},
       [](const std::string& driver, const std::string&) {
         return Command{"pterm", "-geometry", "80x25+0+0", "-e", "sh", driver};
       }},
      {"lxterminal",
       {"lxterminal", "dbus-run-session"},
       {},
       [](const std::string& driver, const std::string&) {
         return Command{"dbus-run-session", "--", "lxterminal",  "--no-remote",
                        "--geometry=80x25", "-e", "sh " + driver};
       }},
      {"konsole",
       {"konsole", "dbus-run-session"},
       {"QT_QUICK_BACKEND=software", kSoftwareGl},
       [](const std::string& driver, const std::string&) {
         // With --nofork konsole stays in the foreground; if it went to the background,
         // dbus-run-session would see its command end and take the bus away. The -p settings
         // change the profile for this start only.
         return Command{"dbus-run-session",
                        "--",
                        "konsole",
                        "--separate",
                        "--nofork",
                        "--hide-menubar",
                        "--hide-tabbar",
                        "-p",
                        "TerminalColumns=80",
                        "-p",
                        "TerminalRows=25",
                        "-e",
                        "sh",
                        driver};
       }},
      {"gnome-terminal",
       {"gnome-terminal", "dbus-run-session"},
       {},
       [](const std::string& driver, const std::string&) {
         // gnome-terminal asks a server on the bus to open the window and would then return at
         // once, ending the private bus. With --wait it stays until the driver script is done.
         return Command{"dbus-run-session",
                        "--",
                        "gnome-terminal",
                        "--wait",
                        "--geometry=80x25+0+0",
                        "--",
                        "sh",
                        driver};
       }},
      {"tmux",
       {"xterm", "tmux"},
       {},
       [](const std::string& driver, const std::string& home) {
         // A socket in the test's home gives this session a tmux server of its own, apart from one
         // the user may be running. tmux hands the last argument to a shell as one string, so the
         // driver's path must need no quoting.
         return InXterm({"tmux", "-f", home + "/tmux.conf", "-S", home + "/tmux.socket",
                         "new-session", "sh " + driver});
       },
       ConfigureTmux},
      {"screen",
       {"xterm", "screen"},
       {},
       [](const std::string& driver, const std::string&) {
         return InXterm({"screen", "sh", driver});
       },
       ConfigureScreen},
  };
  return kSetups;
}

}  // namespace dirweave::terminals
