#pragma once

#include "engine/core/RuntimeModule.h"
#include "engine/prefs/Prefs.h"

namespace Engine {

// Commits the keys changed during a frame at its end, in one transaction.
class PrefsFrameCommit final : public RuntimeModule {
public:
    void EndOfFrame() override { Prefs::CommitFrame(); }
};

}  // namespace Engine
