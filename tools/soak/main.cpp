// velmora_soak: the crash soak. Plays the game headless with a scripted player, kills it
// with SIGKILL at a random moment, restarts it on the same data folder, and after every
// kill checks what the store kept. The last run ends by itself and is checked too.
//
//   velmora_soak --game EXE [--kills N] [--seed S] [--data-dir DIR] [--keep]
//                [--kill-window MIN_MS MAX_MS]
//   velmora_soak --check DIR     # the store checks alone, on DIR/velmora.db
//
// Exit 0 when every check passed, 1 naming the run and the check otherwise, 2 for a bad
// argument. The figures table goes to standard output.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SoakPlayer.h"
#include "SoakScene.h"
#include "StoreCheck.h"

// One path runs through the program: main parses the options and loads the scene, Run calls
// PlayOnce for one run after another, and PlayOnce writes a script, spawns the game, polls its
// store until the kill moment and then judges what is on disk. The kept store is held against
// three records: the last state polled in that run, the events the game logged, and, in the
// following run, the counters saved in previous_. Runs depend on their order, since they share one
// data folder, one random generator and previous_, so the first failure ends the soak.
extern char** environ;

namespace fs = std::filesystem;
using namespace Velmora;
using namespace Velmora::Soak;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
  fs::path game;
  int kills = 50;
  unsigned seed = 1;
  fs::path dataDir;
  bool keep = false;
  // A non-empty path here selects the store checks alone, and no game is started.
  fs::path checkOnly;
  int killMinMs = 100;
  int killMaxMs = 1500;
};

struct Failure {
  int run;
  std::string check;
  std::string detail;
};

// Wall clock time, because it is compared with the Unix times inside the event log. The kill
// deadline uses the steady Clock instead, so a clock adjustment cannot move it.
double UnixNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

pid_t Spawn(const fs::path& game, const std::vector<std::string>& args, const fs::path& log) {
  // posix_spawn wants mutable char pointers, so argv points into these copies. They must stay
  // alive and unchanged until the spawn call returns.
  std::vector<std::string> copy = args;
  std::string exe = game.string();
  std::vector<char*> argv{exe.data()};
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The order matters: descriptor 1 is opened on the log first, then 2 is made a duplicate of it,
  // so both streams land in one file with a shared offset.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  // posix_spawn returns an error number rather than setting errno. Any failure becomes -1, which
  // the caller tests for.
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Folds a wait status into one number the way shells do: a normal exit keeps its code, and death
// by signal 11 gives 128 + 11 = 139.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// A log of 700 bytes comes back as "..." and its last 600. A missing or empty log gives an empty
// string.
std::string Tail(const fs::path& file, std::size_t bytes = 600) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  return text.size() > bytes ? "..." + text.substr(text.size() - bytes) : text;
}

// What the design events say the game had reached in memory: the highest level and the
// parts bought, all of them and those sent before `before` (Unix seconds).
struct Reached {
  // Levels start at 1, as in Counters, so a log without level events demands nothing of the store.
  int level = 1;
  int levelBefore = 1;
  std::set<std::pair<int, int>> parts;
  std::set<std::pair<int, int>> partsBefore;
};

// Reads one JSON object per line and sorts each into the totals and, when its time is below
// `before`, into the early set too. A missing file leaves the defaults.
Reached ReadEvents(const fs::path& file, double before) {
  Reached r;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // The false turns off exceptions: a malformed line yields a discarded value, which is not an
    // object and is skipped below.
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object()) continue;  // a line cut by the kill
    const double time = event.value("time", 0.0);
    const std::string id = event.value("event", "");
    const bool early = time < before;
    constexpr std::string_view kLevel = "game_play:level_up:";
    constexpr std::string_view kPart = "game_play:part_unlock:";
    if (id.rfind(kLevel, 0) == 0) {
      // For "game_play:level_up:7" the text after the prefix is "7", so the level reached is 8.
      const int level = std::atoi(id.c_str() + kLevel.size()) + 1;  // the level left, +1
      r.level = std::max(r.level, level);
      if (early) r.levelBefore = std::max(r.levelBefore, level);
    } else if (id.rfind(kPart, 0) == 0) {
      // What remains has the form name:number, split at the first colon. A name matching no organ
      // in kControllerOrder adds nothing.
      const std::string rest = id.substr(kPart.size());
      const std::size_t colon = rest.find(':');
      if (colon == std::string::npos) continue;
      for (OrganOfBody organ : kControllerOrder) {
        if (OrganEventName(organ) != rest.substr(0, colon)) continue;
        // The pair must be built like those in Counters::partsBought, organ index first and part
        // number second, because PlayOnce looks it up there.
        const std::pair<int, int> part{static_cast<int>(organ), std::atoi(rest.c_str() + colon + 1)};
        r.parts.insert(part);
        if (early) r.partsBefore.insert(part);
      }
    }
  }
  return r;
}

class CrashSoak {
 public:
  CrashSoak(Options options, SoakScene scene) : o_(std::move(options)), scene_(std::move(scene)) {}

  int Run() {
    // The process id in the default name keeps soaks running at the same time apart.
    work_ = o_.dataDir.empty() ? fs::temp_directory_path() /
                                     ("velmora-soak-" + std::to_string(::getpid()))
                               : o_.dataDir;
    fs::remove_all(work_);
    fs::create_directories(work_);
    // The game's data gets its own subfolder, so the script and log beside it stay out of the
    // store's folder.
    data_ = work_ / "D";
    // Scripts and kill delays share this generator, so adding or reordering a draw changes the
    // later runs of the same seed.
    std::mt19937 random(o_.seed);
    std::optional<Failure> failure;
    // The bound is inclusive: 50 kills mean 51 runs, numbered 0 to 50, and run 50 is the one left
    // to finish. With 0 kills only that run is played.
    for (int run = 0; run <= o_.kills && !failure; ++run) failure = PlayOnce(run, random);
    PrintFigures(failure);
    if (failure) {
      std::cerr << "velmora_soak: run " << failure->run << ": check \"" << failure->check
                << "\" failed: " << failure->detail << "\n  data folder kept: " << data_
                << "\n  the run's script and output: " << work_ << "\n";
      return 1;
    }
    if (!o_.keep) fs::remove_all(work_);
    return 0;
  }

 private:
  // The last run is not killed: it plays a few seconds and quits, and must exit cleanly.
  std::optional<Failure> PlayOnce(int run, std::mt19937& random) {
    const bool last = run == o_.kills;
    const fs::path db = data_ / "velmora.db";
    std::string why;
    // Read before the launch so the script can be made to fit the saved state. Integrity is not
    // asked for, as the run before already checked it after its kill.
    const std::optional<StoreRows> before = ReadStoreRows(db, false, why);
    const fs::path script = work_ / "play.txt", log = work_ / "run.log";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(script) << MakePlayerScript(scene_, before ? &*before : nullptr, 4000, random);
    const int delayMs =
        std::uniform_int_distribution<int>(o_.killMinMs, o_.killMaxMs)(random);

    const pid_t pid = Spawn(o_.game,
                            {"--headless", "--skip-tutorial", "--data-dir", data_.string(),
                             "--script", script.string(), "--seconds", last ? "8" : "100000"},
                            log);
    if (pid <= 0) return Failure{run, "start", "cannot start " + o_.game.string()};
    ++runs_;
    const auto killAt = Clock::now() + std::chrono::milliseconds(delayMs);
    std::optional<Counters> seen;  // the last state read while it played
    std::optional<StoreRows> seenRows;
    // A save seen at a poll happened after the poll before it: what the game did before
    // that earlier poll is in the store.
    double savedBy = UnixNow(), lastPoll = savedBy;
    int status = 0;
    bool exited = false;
    // The last run ignores killAt and leaves the loop once the child has exited.
    while (last || Clock::now() < killAt) {
      // WNOHANG returns 0 while the game still runs. A match also reaps the child, so `exited`
      // must be set to keep the code below from signalling a pid that is no longer ours.
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        break;
      }
      const double pollAt = UnixNow();
      if (std::optional<StoreRows> rows = ReadStoreRows(db, false, why)) {
        // The first successful read only sets the baseline. Just a later difference in the rows
        // counts as a save.
        if (seenRows && seenRows->rows != rows->rows) {
          savedBy = lastPoll;
          ++savesSeen_;
        }
        const Counters now = ReadCounters(*rows);
        // The baseline is the state kept after the previous run, so a restart that overwrites the
        // store with fresh or older figures is caught while it happens.
        if (auto loss = Loss(now, "the restarted game wrote less than the store held"); loss) {
          // Returning without killing and reaping would leave the game playing on in the folder
          // that is kept for inspection.
          kill(pid, SIGKILL);
          waitpid(pid, &status, 0);
          return Failure{run, "counters after restart", *loss};
        }
        seen = now;
        seenRows = std::move(rows);
      }
      lastPoll = pollAt;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double killedAt = UnixNow();
    if (!exited) {
      kill(pid, SIGKILL);
      // Blocks until the process is really gone, so the read below no longer competes with the
      // game's writes.
      waitpid(pid, &status, 0);
      ++kills_;
    }
    const int code = ExitCodeOf(status);
    // In a run meant to be killed even exit code 0 is a failure. The last run must exit, and with
    // 0.
    if (exited && (!last || code != 0)) {
      return Failure{run, "kept playing", "the game stopped by itself with code " +
                                              std::to_string(code) + ":\n" + Tail(log)};
    }

    const std::optional<StoreRows> after = ReadStoreRows(db, true, why);
    if (!after) {
      // The text has to match what ReadStoreRows puts in `error`. If a store existed before this
      // run, its absence now is a failure.
      if (!before && why == "no store yet") return std::nullopt;  // killed before its first save
      return Failure{run, "integrity", "the store does not open: " + why};
    }
    if (auto failed = CheckStore(*after, scene_, passed_)) return Failure{run, failed->check, failed->detail};

    const Counters kept = ReadCounters(*after);
    // What was committed before the kill survives it in full.
    if (seen) {
      const std::vector<double> was = seen->Values(), is = kept.Values();
      for (std::size_t i = 0; i < was.size(); ++i) {
        if (is[i] < was[i]) {
          return Failure{run, "counters after kill",
                         std::string(Counters::kNames[i]) + " " + Format(was[i]) +
                             " was saved before the kill, " + Format(is[i]) + " after"};
        }
      }
    }
    ++passed_;
    // What the game had reached in memory may be lost only back to its last save, which
    // comes once a second of play.
    const Reached reached = ReadEvents(data_ / "analytics.jsonl", savedBy);
    if (!last) longestUnsaved_ = std::max(longestUnsaved_, killedAt - savedBy);
    int partsLost = 0, partsLostEarly = 0;
    // Say five parts were logged and two are missing from the store: if both were bought after
    // savedBy, the loss is only recorded as 2, but if one was bought earlier, the run fails.
    for (const auto& part : reached.parts) {
      if (kept.partsBought.count(part)) continue;
      ++partsLost;
      if (reached.partsBefore.count(part)) ++partsLostEarly;
    }
    // The maxima are updated before the verdict, so the table also covers a failing run. A store
    // ahead of the log gives a negative level difference, which leaves the maximum alone.
    largestPartLoss_ = std::max(largestPartLoss_, partsLost);
    largestLevelLoss_ = std::max(largestLevelLoss_, reached.level - kept.level);
    if (partsLostEarly > 0 || kept.level < reached.levelBefore) {
      return Failure{run, "counters after kill",
                     "lost play from before the last save seen: level " + std::to_string(kept.level) +
                         " kept of " + std::to_string(reached.levelBefore) + ", " +
                         std::to_string(partsLostEarly) + " part(s) bought earlier not kept"};
    }
    ++passed_;
    // Set only once the whole run has passed, this becomes the floor for Loss in the next run.
    previous_ = kept;
    return std::nullopt;
  }

  // Which counter of `now` is lower than the store held after the previous kill.
  std::optional<std::string> Loss(const Counters& now, const std::string& what) const {
    // Until a run has passed with a store there is no floor, so nothing can count as lost.
    if (!previous_) return std::nullopt;
    const std::vector<double> was = previous_->Values(), is = now.Values();
    for (std::size_t i = 0; i < was.size(); ++i) {
      if (is[i] < was[i]) {
        return what + ": " + Counters::kNames[i] + " " + Format(was[i]) + " -> " + Format(is[i]);
      }
    }
    return std::nullopt;
  }

  // Default stream precision gives six significant digits, so 1234567 reads 1.23457e+06. It serves
  // messages only; comparisons use the doubles themselves.
  static std::string Format(double value) {
    std::ostringstream s;
    s << value;
    return s.str();
  }

  void PrintFigures(const std::optional<Failure>& failure) const {
    std::printf("crash soak (seed %u, kill %d..%d ms after launch)\n", o_.seed, o_.killMinMs,
                o_.killMaxMs);
    std::printf("  %-34s %d\n", "kills", kills_);
    std::printf("  %-34s %d\n", "runs", runs_);
    std::printf("  %-34s %d\n", "checks passed", passed_);
    std::printf("  %-34s %s\n", "checks failed", failure ? "1" : "0");
    std::printf("  %-34s %d\n", "saves seen while playing", savesSeen_);
    std::printf("  %-34s %.1f ms\n", "longest kill after the last save", longestUnsaved_ * 1000);
    std::printf("  %-34s %d\n", "largest loss: levels", largestLevelLoss_);
    std::printf("  %-34s %d\n", "largest loss: parts bought", largestPartLoss_);
    std::printf("  %-34s %s\n", "largest loss of saved counters", "0 (any loss fails)");
    // After a failure this shows the last run that passed, not the failing one.
    if (previous_) {
      std::printf("  %-34s level %d, %d parts, %.0f cells, %.0f lines\n", "final state",
                  previous_->level, previous_->unlockedParts, previous_->cellsGenerated,
                  previous_->linesConnected);
    }
  }

  Options o_;
  SoakScene scene_;
  fs::path work_, data_;
  double longestUnsaved_ = 0;
  int savesSeen_ = 0;
  std::optional<Counters> previous_;
  int kills_ = 0, runs_ = 0, passed_ = 0;
  int largestLevelLoss_ = 0, largestPartLoss_ = 0;
};

// A game at bin/velmora gives bin/assets. With --check and no --game the path is empty, and the
// result is "assets" under the current directory.
fs::path AssetsOf(const fs::path& game) {
  const char* assets = std::getenv("VELMORA_ASSETS");
  return assets ? fs::path(assets) : game.parent_path() / "assets";
}

// Expects the folder that holds velmora.db itself, which for a kept soak is the D subfolder.
// Unlike in a run, a store that does not exist counts as a failure here.
int CheckOnly(const fs::path& dir, const fs::path& assets) {
  try {
    const SoakScene scene = LoadSoakScene(assets / "scenes" / "GamePlay.json");
    std::string why;
    const std::optional<StoreRows> rows = ReadStoreRows(dir / "velmora.db", true, why);
    if (!rows) {
      std::cerr << "velmora_soak: check \"integrity\" failed: " << why << "\n";
      return 1;
    }
    int passed = 0;
    if (auto failure = CheckStore(*rows, scene, passed)) {
      std::cerr << "velmora_soak: check \"" << failure->check << "\" failed: " << failure->detail
                << "\n";
      return 1;
    }
    std::printf("%d checks passed\n", passed);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "velmora_soak: " << e.what() << "\n";
    return 2;
  }
}

int Usage(const std::string& message) {
  std::cerr << "velmora_soak: " << message
            << "\nusage: velmora_soak --game EXE [--kills N] [--seed S] [--data-dir DIR] [--keep]"
               " [--kill-window MIN_MS MAX_MS]\n       velmora_soak --check DIR\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      // Advances the loop's own index through the reference capture, so the value is not parsed
      // again as an option. A missing value throws and ends in Usage.
      auto value = [&]() -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
        return argv[++i];
      };
      if (a == "--game") o.game = value();
      else if (a == "--kills") o.kills = std::stoi(value());
      else if (a == "--seed") o.seed = static_cast<unsigned>(std::stoul(value()));
      else if (a == "--data-dir") o.dataDir = value();
      else if (a == "--keep") o.keep = true;
      else if (a == "--check") o.checkOnly = value();
      else if (a == "--kill-window") {
        // Two separate statements fix the order in which the values are taken: "--kill-window 50
        // 200" gives a minimum of 50 and a maximum of 200.
        o.killMinMs = std::stoi(value());
        o.killMaxMs = std::stoi(value());
      } else {
        return Usage("unknown argument " + a);
      }
    }
  } catch (const std::exception& e) {
    // Also catches what std::stoi and std::stoul throw for text that is no number or does not fit.
    return Usage(e.what());
  }
  // Decided after the whole line is parsed, so --game may come before or after --check.
  if (!o.checkOnly.empty()) return CheckOnly(o.checkOnly, AssetsOf(o.game));
  if (o.game.empty()) return Usage("--game is needed");
  // uniform_int_distribution requires its minimum not to exceed its maximum. Equal bounds are
  // allowed and give a fixed delay.
  if (o.kills < 0 || o.killMinMs < 0 || o.killMaxMs < o.killMinMs) return Usage("bad numbers");
  try {
    SoakScene scene = LoadSoakScene(AssetsOf(o.game) / "scenes" / "GamePlay.json");
    return CrashSoak(std::move(o), std::move(scene)).Run();
  } catch (const std::exception& e) {
    std::cerr << "velmora_soak: " << e.what() << "\n";
    return 2;
  }
}
