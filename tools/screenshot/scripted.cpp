#include "tools/screenshot/scripted.h"

#include "lib/config.h"
#include "lib/scene.h"

namespace pomalune::tools {

namespace {

constexpr double Danger = 0.55;  // how far down the road a rabbit has to be before Dodge moves
constexpr std::int64_t TitleTicks = 10;       // the title shows this long before a start
constexpr std::int64_t GiveUpAfter = 100000;  // ticks; a game always ends well before

// Whether a rabbit past `t` is on the way down `lane`.
bool Threatened(const Game& g, std::int64_t lane, double t) {
  for (const Rabbit& r : g.rabbits) {
    if (r.Lane == lane && r.T > t) return true;
  }
  return false;
}

}  // namespace

engine::Status Script::Dodge() {
  const std::int64_t lane = game.playerLane;
  if (!Threatened(game, lane, Danger)) return Tick();
  // The nearer free neighbour, the left one first.
  for (const std::int64_t to : {lane - 1, lane + 1}) {
    if (to < 0 || to >= LaneCount || Threatened(game, to, Danger * 0.5)) continue;
    return Tap(to < lane ? engine::Key::Left : engine::Key::Right);
  }
  return Tick();
}

Game TitleAt(const Assets& assets, std::int64_t frames) {
  Script s(assets, 1);
  s.Ticks(frames);
  return s.game;
}

PlayScript::PlayScript(const Assets& assets, std::uint64_t seed, std::int64_t ticks)
    : script_(assets, seed), ticks_(ticks) {}

bool PlayScript::Step() {
  if (done_ >= TitleTicks + 1 + ticks_) return false;
  if (done_ < TitleTicks) {
    script_.Tick();
  } else if (done_ == TitleTicks) {
    script_.Tap(engine::Key::Space);
  } else {
    script_.Dodge();
  }
  ++done_;
  return true;
}

Game PlayAfter(const Assets& assets, std::uint64_t seed, std::int64_t ticks) {
  PlayScript p(assets, seed, ticks);
  while (p.Step()) {
  }
  return p.game();
}

Game OverAfter(const Assets& assets, std::uint64_t seed, std::int64_t ticks) {
  Script s(assets, seed);
  s.Ticks(TitleTicks);
  s.Tap(engine::Key::Space);
  for (std::int64_t i = 0; i < ticks && s.game.state == StatePlay; ++i) s.Dodge();
  for (std::int64_t i = 0; i < GiveUpAfter && s.game.state == StatePlay; ++i) s.Tick();
  while (!blinkOn(s.game.frame) || (s.game.frame / 4) % 2 == 0) s.Tick();
  return s.game;
}

}  // namespace pomalune::tools
