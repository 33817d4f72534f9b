#pragma once
// Services with no player around them, made the running ones for as long
// as this lives: for code a test runs outside a player (a renderer, a
// sequence of animals) that says lines or draws random numbers. What it
// said is in `said`.
#include <memory>

#include "runtime/clock.hpp"
#include "runtime/diagnostics.hpp"
#include "runtime/random_source.hpp"
#include "runtime/services.hpp"

class RunningServices {
 public:
  explicit RunningServices(std::shared_ptr<rt::RandomSource> random = nullptr)
      : services(std::make_shared<rt::Services>(config(std::move(random)))), scope_(services) {}

  rt::VirtualClock clock;
  std::shared_ptr<rt::RecordedDiagnostics> said = std::make_shared<rt::RecordedDiagnostics>();
  std::shared_ptr<rt::Services> services;

 private:
  rt::ServicesConfig config(std::shared_ptr<rt::RandomSource> random) {
    rt::ServicesConfig c;
    c.clock = &clock;
    c.random = std::move(random);
    c.diagnostics = said;
    return c;
  }
  rt::Services::Scope scope_;
};
