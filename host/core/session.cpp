/*
 * Holds the one session host code shares; a reset assigns over it in place, so references from
 * hostSession() stay valid.
 */
#include "core/session.h"

#include <cstdlib>

#include "core/picture_pool.h"

namespace {
HostSession gSession;
}

HostSession& hostSession() { return gSession; }

void hostResetSession() {
  std::string home = gSession.kvhome;
  gSession = HostSession{};
  gSession.kvhome = home;
  releasePixelBuffers();
}

void hostSetHome(const std::string& kvhome) {
  gSession.kvhome = kvhome;
  setenv("KVHOME", kvhome.c_str(), 1);
}
