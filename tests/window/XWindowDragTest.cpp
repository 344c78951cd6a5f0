// A real X11 window under Xvfb, driven by real mouse events from xdotool: a drag from one
// head node to another connects them, and the connection is in the saved game.
//
// Skipped (with the reason) where Xvfb or xdotool is missing; scripts/deps installs both.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "../scenario/Process.h"
#include "app/GameSession.h"
#include "body/BaseController.h"
#include "core/GameManager.h"
#include "network/Node.h"
#include "platform/render/Camera.h"
#include "support/WindowedGame.h"

using namespace Velmora;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

bool OnPath(const char* tool) {
  std::string probe = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}

struct Point {
  int x = 0, y = 0;  // X11 window coordinates: origin top-left
};

// Where two head nodes appear in a window of the size the X11 game opens, worked out by
// the engine's own camera on the same scene.
bool HeadNodePoints(int a, int b, Point& pa, Point& pb) {
  std::string error;
  auto game = Testing::StartWindowedGame(kWidth, kHeight, error);
  if (!game) return false;
  game->RunFrames(5 * 60, 1.0f / 60);  // past the opening zoom that plays at every start
  BaseController* head = GameManager::Instance->GetController(OrganOfBody::Head);
  Platform::Camera* camera = Platform::Camera::Main();
  if (!head || !camera || !head->GetNode(a) || !head->GetNode(b)) return false;
  auto toWindow = [&](Node& node) {
    Platform::Vec3 s = camera->WorldToScreenPoint(node.transform().position());
    return Point{static_cast<int>(std::lround(s.x)), kHeight - 1 - static_cast<int>(std::lround(s.y))};
  };
  pa = toWindow(*head->GetNode(a));
  pb = toWindow(*head->GetNode(b));
  return true;
}

std::optional<std::string> StoredText(const std::filesystem::path& db, const std::string& key) {
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(handle);
    return std::nullopt;
  }
  std::optional<std::string> value;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(handle, "SELECT text_value FROM prefs WHERE key = ?1", -1, &statement,
                         nullptr) == SQLITE_OK) {
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(handle);
  return value;
}

}  // namespace

TEST(X11Window, MouseDragBetweenTwoHeadNodesConnectsThem) {
  if (!OnPath("xvfb-run") || !OnPath("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool missing";
  Point from, to;
  ASSERT_TRUE(HeadNodePoints(1, 2, from, to));

  Testing::ScratchDir scratch;
  const auto data = scratch / "data";
  const auto log = scratch / "game.log";
  // The game runs in real time: about 1.2 s to reach the body and 3 s of opening zoom,
  // then the drag, then the cells flow until the run ends and the store is saved.
  std::ofstream driver(scratch / "drive.sh");
  driver << "set -u\n"
         << "SDL_VIDEODRIVER=x11 '" << VELMORA_EXE << "' --data-dir '" << data.string()
         << "' --skip-tutorial --window " << kWidth << "x" << kHeight
         << " --seconds 10 2>'" << log.string() << "' &\n"
         << "game=$!\n"
         << "for i in $(seq 1 100); do\n"
         << "  w=$(xdotool search --name Velmora 2>/dev/null | head -1); [ -n \"$w\" ] && break\n"
         << "  sleep 0.1\n"
         << "done\n"
         << "[ -n \"$w\" ] || { kill $game; exit 90; }\n"
         << "sleep 5\n"
         << "xdotool mousemove --window $w " << from.x << " " << from.y << "\n"
         << "sleep 0.2\n"
         << "xdotool mousedown 1\n"
         << "sleep 0.1\n";
  // Leave the start node over free ground first, as a finger would, then reach the target.
  const int steps = 12;
  for (int i = 1; i <= steps; ++i) {
    const double f = static_cast<double>(i) / steps;
    const int x = static_cast<int>(std::lround(from.x + (to.x - from.x) * f));
    const int y = static_cast<int>(std::lround(from.y + (to.y - from.y) * f));
    driver << "xdotool mousemove --window $w " << x << " " << y << "\nsleep 0.05\n";
  }
  driver << "sleep 0.2\n"
         << "xdotool mouseup 1\n"
         << "wait $game\n";
  driver.close();

  const std::string command = "xvfb-run -a -s '-screen 0 1080x1920x24' bash '" +
                              (scratch / "drive.sh").string() + "' >'" +
                              (scratch / "xvfb.log").string() + "' 2>&1";
  const int rc = std::system(command.c_str());
  if (rc != 0 && Testing::ReadFile(scratch / "xvfb.log").find("Xvfb failed") != std::string::npos) {
    GTEST_SKIP() << "no X server could start here";
  }
  ASSERT_EQ(rc, 0) << Testing::ReadFile(scratch / "xvfb.log") << Testing::ReadFile(log);

  const auto db = data / "velmora.db";
  const auto drawer = StoredText(db, "nodedata_Head_1");
  const auto partner = StoredText(db, "nodedata_Head_2");
  ASSERT_TRUE(drawer && partner) << Testing::ReadFile(log);
  EXPECT_NE(drawer->find(R"("listOfPrimaryUniqueIds":[{"uniqueId":2,)"), std::string::npos)
      << *drawer;
  EXPECT_NE(partner->find(R"("listOfSecondaryUniqueIds":[{"uniqueId":1,)"), std::string::npos)
      << *partner;
  const auto lines = StoredText(db, "totalLineConnected");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, "1-0");
}
