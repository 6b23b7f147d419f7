#pragma once

namespace Quorvane {

// The ground dinosaur's shared statics (`playdeadanim` inherits them): the weapons write them every
// frame, the dinosaurs and the kit's input step read them, so they sit below all three.
struct CreatureDamage {
    static inline int damage = 50;       ///< Hit points one hit of the current gun takes off a dinosaur.
    static inline bool isFired = false;  ///< Raised by a non-automatic shot, cleared by a new dinosaur.
};

}  // namespace Quorvane
