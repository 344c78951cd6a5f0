// The benchmark scenes: the real game scene with every region and part open, every node
// at its top level and connected to its neighbours in the layout (the other nodes of its
// part and those of the neighbouring parts, as finished drags make them), run until the
// cell pool stops growing. A longer travel time (the speed upgrade's base value) puts more
// cells in flight at once.
#pragma once

#include <memory>
#include <string>

#include "app/GameSession.h"

namespace Velmora::Bench {

struct SceneOptions {
  float travelTime = 0;  // seconds a cell travels; 0 keeps the design value
  bool window = false;   // a real window (SDL's offscreen driver in the benchmark)
  int width = 1080;
  int height = 1920;
};

class FullBodyScene {
 public:
  // Nullptr with `error` set when the game cannot start.
  static std::unique_ptr<FullBodyScene> Start(const SceneOptions& options, std::string& error);

  static constexpr float kFrame = 1.0f / 60;

  // One game frame of kFrame seconds, as the game's loop runs it.
  void Frame();
  // Runs until the pool has not grown for one whole cell lifetime (travel + burst), or
  // for `quietSeconds` when given (the largest scene: a shorter wait, its pool may still
  // creep up).
  void RunUntilSteady(float quietSeconds = 0);

  App::GameSession& session() { return *session_; }
  int CellsInFlight() const;
  int PoolSize() const;
  int Nodes() const { return nodes_; }
  int Connections() const { return connections_; }
  float TravelTime() const;
  // True when the scene holds no cell or pop template and the benchmark put in its own.
  bool benchTemplates() const { return benchTemplates_; }

 private:
  void OpenEverything();
  void InstallMissingTemplates();
  void ConnectAndUpgradeEveryNode();

  std::unique_ptr<App::GameSession> session_;
  int nodes_ = 0;
  int connections_ = 0;
  bool benchTemplates_ = false;
};

}  // namespace Velmora::Bench
