// The real program in real terminal emulators, driven by real key events: each set-up's
// terminal runs the program several times, every answer of a run holds the result of one
// case of the key table, and the bells the program writes are counted case by case.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "posix/testing/temp_directory.h"
#include "tests/terminals/form_picture.h"
#include "tests/terminals/key_cases.h"
#include "tests/terminals/page_answers.h"
#include "tests/terminals/terminal_session.h"
#include "tests/terminals/terminal_setups.h"

namespace dirweave::terminals {
namespace {

// Name in columns 1-12, size in 14-21, date in 24-31, description from column 33.
constexpr char kListing[] = "ARCHIVE.ZIP       512  03-01-24 First file of the area\r\n";
constexpr char kFirstEntry[] = "archive.zip";
/// The answers of a run that hold a case's result, in the order the form asks them.
constexpr std::size_t kCaseAnswersPerRun = 5;

struct RunPlan {
  std::string name;
  std::vector<const KeyCase*> cases;
  bool breaks = false;
};

/// The cases `terminal` can run, grouped into runs; the others are reported as skipped.
std::vector<RunPlan> Plan(const std::string& terminal) {
  std::vector<RunPlan> runs;
  auto take = [&](const KeyCase& keyCase) {
    if (const auto reason = LimitOf(keyCase, terminal)) {
      std::cout << "[ SKIPPED  ] " << terminal << ": " << keyCase.name << ": " << *reason << "\n";
      return false;
    }
    return true;
  };
  for (const KeyCase& keyCase : EditingCases()) {
    if (!take(keyCase)) continue;
    if (runs.empty() || runs.back().cases.size() == kCaseAnswersPerRun) {
      runs.push_back(RunPlan{"run" + std::to_string(runs.size() + 1), {}, false});
    }
    runs.back().cases.push_back(&keyCase);
  }
  for (const KeyCase& keyCase : BreakCases()) {
    if (take(keyCase)) {
      runs.push_back(RunPlan{"break" + std::to_string(runs.size() + 1), {&keyCase}, true});
    }
  }
  return runs;
}

std::vector<std::string> Missing(const TerminalSetup& setup) {
  std::vector<std::string> needed{"Xvfb", "xdotool", "import", "script"};
  needed.insert(needed.end(), setup.programs.begin(), setup.programs.end());
  std::vector<std::string> missing;
  for (const std::string& program : needed) {
    if (!HasProgram(program)) missing.push_back(program);
  }
  return missing;
}

std::string Printable(const std::string& bytes) { return testing::PrintToString(bytes); }

std::string Tail(const std::string& bytes) {
  constexpr std::size_t kShown = 300;
  return bytes.size() > kShown ? bytes.substr(bytes.size() - kShown) : bytes;
}

class RealTerminal : public testing::TestWithParam<TerminalSetup> {
 protected:
  void SetUp() override {
    const std::vector<std::string> missing = Missing(GetParam());
    if (!missing.empty()) {
      std::string names;
      for (const std::string& name : missing) names += " " + name;
      GTEST_SKIP() << GetParam().name << " is not tested: missing" << names;
    }
  }

  void Answer(TerminalSession& session, const std::string& text) {
    session.Do({Step::Kind::kType, text});
    session.Do({Step::Kind::kKey, "Return"});
  }

  /// Does one case in the current answer and checks the bells it rang.
  void Perform(TerminalSession& session, const RunPlan& run, const KeyCase& keyCase) {
    const int before = session.Bells(run.name);
    for (const Step& step : keyCase.steps) session.Do(step);
    session.WaitQuiet(run.name);
    EXPECT_EQ(session.Bells(run.name) - before, keyCase.bells)
        << GetParam().name << ": " << keyCase.name << ": bells";
    if (!keyCase.endsAnswer) session.Do({Step::Kind::kKey, "Return"});
  }

  /// The answer for the case at `index` of the run, or a plain one when the run has fewer.
  void CaseAnswer(TerminalSession& session, const RunPlan& run, std::size_t index) {
    if (index < run.cases.size()) {
      Perform(session, run, *run.cases[index]);
    } else {
      Answer(session, "filler" + std::to_string(index));
    }
  }

  void EditingRun(TerminalSession& session, const RunPlan& run) {
    Answer(session, "uploads.lst");
    CaseAnswer(session, run, 0);
    CaseAnswer(session, run, 1);
    Answer(session, "1");
    Answer(session, "out.htm");
    for (std::size_t index = 2; index < kCaseAnswersPerRun; ++index) {
      CaseAnswer(session, run, index);
    }
    const std::optional<int> status = session.WaitForEnd(run.name);
    ASSERT_TRUE(status.has_value())
        << GetParam().name << ": " << run.name << " did not end; it wrote at last "
        << Printable(Tail(session.Output(run.name)));
    EXPECT_EQ(*status, 0);
    const std::string page = ReadFile(session.Path(run.name, "out.htm"));
    const std::optional<PageAnswers> answers = ReadPageAnswers(page, kFirstEntry);
    ASSERT_TRUE(answers.has_value())
        << GetParam().name << ": no page answers in " << Printable(page);
    const std::vector<std::string> got{answers->pageTitle, answers->backgroundPicture,
                                       answers->fileReference, answers->backName,
                                       answers->backReference};
    for (std::size_t index = 0; index < run.cases.size(); ++index) {
      EXPECT_EQ(Printable(got[index]), Printable(run.cases[index]->answer))
          << GetParam().name << ": " << run.cases[index]->name;
    }
  }

  void BreakRun(TerminalSession& session, const RunPlan& run) {
    const KeyCase& keyCase = *run.cases.front();
    for (const Step& step : keyCase.steps) session.Do(step);
    const std::optional<int> status = session.WaitForEnd(run.name);
    ASSERT_TRUE(status.has_value())
        << GetParam().name << ": " << keyCase.name << ": the program did not end";
    EXPECT_EQ(*status, 0) << GetParam().name << ": " << keyCase.name;
    EXPECT_NE(session.Output(run.name).find("*Break*"), std::string::npos)
        << GetParam().name << ": " << keyCase.name << ": no *Break* written";
    EXPECT_FALSE(std::filesystem::exists(session.Path(run.name, "out.htm")));
  }

  /// Some terminals show their size over the picture for a moment after they open, so the
  /// screenshot is taken again for a few seconds until it shows the form alone.
  void CheckPicture(TerminalSession& session) {
    std::string faults = "no screenshot";
    for (int attempt = 0; attempt < 10 && !faults.empty(); ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const std::optional<Picture> picture = ReadPpm(session.Screenshot());
      faults = picture ? CheckFormPicture(*picture) : "no screenshot";
    }
    EXPECT_EQ(faults, "") << GetParam().name << ": the form as shown";
  }
};

TEST_P(RealTerminal, EveryKeyOfTheTableDoesWhatTheEditorSays) {
  const std::vector<RunPlan> runs = Plan(GetParam().name);
  test::TempDirectory directory;
  std::vector<std::string> names;
  for (const RunPlan& run : runs) {
    std::filesystem::create_directories(directory.Path(run.name));
    test::WriteWholeFile(directory.Path(run.name + "/uploads.lst"), kListing);
    names.push_back(run.name);
  }
  TerminalSession session(GetParam(), std::string(DIRWEAVE_BINARY_DIR) + "/dirweave",
                          directory.Path(""), names);
  for (const RunPlan& run : runs) {
    ASSERT_TRUE(session.WaitForForm(run.name))
        << GetParam().name << ": " << run.name << " shows no form; the terminal said "
        << session.Log();
    session.Focus();
    if (&run == &runs.front()) CheckPicture(session);
    if (run.breaks) {
      BreakRun(session, run);
    } else {
      EditingRun(session, run);
    }
  }
}

}  // namespace

// Names the set-up in test reports instead of dumping its bytes.
void PrintTo(const TerminalSetup& setup, std::ostream* out) { *out << setup.name; }

namespace {

std::string SetupName(const testing::TestParamInfo<TerminalSetup>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Setups, RealTerminal, testing::ValuesIn(TerminalSetups()), SetupName);

}  // namespace
}  // namespace dirweave::terminals
