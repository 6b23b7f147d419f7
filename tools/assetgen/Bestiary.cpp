/*
 * Fills in one record of body sizes, colours and gait for each dinosaur and returns them as a
 * list. Each block starts from a default CreatureTraits and overrides what sets that animal apart,
 * so a field it leaves out keeps its default. Lengths share one unit across the table, which makes
 * the animals' proportions directly comparable, and changing a default affects every block that
 * does not set that field.
 */
#include "tools/assetgen/Bestiary.h"

namespace Assetgen {

// Builds a new list on each call, in the order of the push_back calls, so callers may change their
// copy freely.
std::vector<CreatureTraits> Bestiary::All() {
    std::vector<CreatureTraits> all;

    CreatureTraits raptor;
    // The tests look for "models/raptor.gltf" with a root node called "Raptor", and the other
    // hunters likewise, so these strings must stay in step with them.
    raptor.file = "raptor";
    raptor.rootName = "Raptor";
    raptor.extra = CreatureTraits::Extra::Crest;
    raptor.bodyLength = 0.95f, raptor.bodyWidth = 0.32f, raptor.bodyHeight = 0.42f, raptor.hipSpread = 0.14f;
    // Leg, neck and head sizes together set the standing height, which the tests hold between 1.4
    // and 2.4 for this animal.
    raptor.thigh = 0.42f, raptor.shin = 0.44f, raptor.foot = 0.3f, raptor.toe = 0.16f,
    raptor.legWidth = 0.14f;
    raptor.armThigh = 0.24f, raptor.armShin = 0.26f;
    raptor.neckLength = 0.55f, raptor.neckWidth = 0.12f, raptor.neckRise = 55.f;
    raptor.headLength = 0.44f, raptor.headWidth = 0.15f, raptor.headHeight = 0.17f;
    raptor.tailSegments = 5, raptor.tailLength = 2.f, raptor.tailWidth = 0.2f, raptor.tailDroop = 4.f;
    // Colours are red, green and blue from 0 to 1; a back of 0.74, 0.40, 0.17 is the rust tone.
    raptor.back = {0.74f, 0.40f, 0.17f}, raptor.belly = {0.94f, 0.85f, 0.64f},
    raptor.accent = {0.08f, 0.36f, 0.42f};
    // Running takes about half the time of a walking cycle and swings the legs further, 40 against
    // 24.
    raptor.walkPeriod = 0.8f, raptor.runPeriod = 0.42f, raptor.walkSwing = 24.f, raptor.runSwing = 40.f;
    all.push_back(raptor);

    CreatureTraits tyrant;
    tyrant.file = "tyrant";
    tyrant.rootName = "Tyrant";
    tyrant.extra = CreatureTraits::Extra::Brows;
    // Not a scaled-up raptor: the body is about 2.4 times as long but almost 4 times as wide,
    // which gives the heavy outline. Its height must stay between 4 and 6 in the tests.
    tyrant.bodyLength = 2.3f, tyrant.bodyWidth = 1.25f, tyrant.bodyHeight = 1.6f, tyrant.hipSpread = 0.55f;
    tyrant.thigh = 1.5f, tyrant.shin = 1.35f, tyrant.foot = 0.75f, tyrant.toe = 0.55f,
    tyrant.legWidth = 0.55f;
    // The arms add up to 0.65 against 2.85 for thigh and shin, less than a quarter of the leg.
    tyrant.armThigh = 0.35f, tyrant.armShin = 0.3f;
    tyrant.neckLength = 0.9f, tyrant.neckWidth = 0.55f, tyrant.neckRise = 32.f;
    tyrant.headLength = 1.55f, tyrant.headWidth = 0.75f, tyrant.headHeight = 0.8f;
    tyrant.tailSegments = 5, tyrant.tailLength = 4.6f, tyrant.tailWidth = 0.95f, tyrant.tailDroop = 3.f;
    tyrant.back = {0.31f, 0.36f, 0.24f}, tyrant.belly = {0.72f, 0.68f, 0.52f},
    tyrant.accent = {0.58f, 0.18f, 0.12f};
    tyrant.walkPeriod = 1.35f, tyrant.runPeriod = 0.8f, tyrant.walkSwing = 20.f, tyrant.runSwing = 32.f;
    all.push_back(tyrant);

    CreatureTraits horned;
    horned.file = "triceratops";
    horned.rootName = "Triceratops";
    // Only this animal and the plated one clear biped, and only these two set shoulderSpread, the
    // sideways placing of the front legs.
    horned.biped = false;
    horned.extra = CreatureTraits::Extra::Frill;
    // The second attack is chosen to suit the body: a headbutt for the frilled head here, a tail
    // swing for the plated animal.
    horned.secondAttack = CreatureTraits::SecondAttack::Headbutt;
    horned.bodyLength = 2.7f, horned.bodyWidth = 1.75f, horned.bodyHeight = 1.7f, horned.hipSpread = 0.55f;
    horned.thigh = 0.75f, horned.shin = 0.6f, horned.foot = 0.28f, horned.toe = 0.3f, horned.legWidth = 0.55f;
    horned.armThigh = 0.6f, horned.armShin = 0.5f, horned.shoulderSpread = 0.6f;
    // The rise is negative for both four-legged animals, which keeps the head low; the two-legged
    // ones use 32 to 55.
    horned.neckLength = 0.5f, horned.neckWidth = 0.6f, horned.neckRise = -12.f;
    horned.headLength = 1.15f, horned.headWidth = 0.7f, horned.headHeight = 0.65f;
    // The shortest chain in the table: three segments over a length of 2, about 0.67 each.
    horned.tailSegments = 3, horned.tailLength = 2.f, horned.tailWidth = 0.6f, horned.tailDroop = 10.f;
    horned.back = {0.42f, 0.47f, 0.56f}, horned.belly = {0.78f, 0.76f, 0.68f},
    horned.accent = {0.82f, 0.38f, 0.15f};
    horned.walkPeriod = 1.2f, horned.runPeriod = 0.7f, horned.walkSwing = 18.f, horned.runSwing = 28.f;
    all.push_back(horned);

    CreatureTraits plated;
    plated.file = "stegosaurus";
    plated.rootName = "Stegosaurus";
    plated.biped = false;
    plated.extra = CreatureTraits::Extra::Plates;
    plated.secondAttack = CreatureTraits::SecondAttack::TailSwing;
    // The tail below is longer than this body, 3 against 2.4, which gives its swing reach.
    plated.bodyLength = 2.4f, plated.bodyWidth = 1.15f, plated.bodyHeight = 1.25f, plated.hipSpread = 0.48f;
    plated.thigh = 0.8f, plated.shin = 0.72f, plated.foot = 0.28f, plated.toe = 0.28f,
    plated.legWidth = 0.36f;
    // Front legs of 0.92 against 1.52 behind make the shoulders sit lower than the hips.
    plated.armThigh = 0.5f, plated.armShin = 0.42f, plated.shoulderSpread = 0.48f;
    plated.neckLength = 0.7f, plated.neckWidth = 0.34f, plated.neckRise = -18.f;
    plated.headLength = 0.6f, plated.headWidth = 0.3f, plated.headHeight = 0.32f;
    plated.tailSegments = 4, plated.tailLength = 3.f, plated.tailWidth = 0.6f, plated.tailDroop = 2.f;
    plated.back = {0.44f, 0.55f, 0.27f}, plated.belly = {0.82f, 0.78f, 0.55f},
    plated.accent = {0.84f, 0.42f, 0.16f};
    // The slowest gait in the table, with the longest periods and the smallest swings.
    plated.walkPeriod = 1.4f, plated.runPeriod = 0.85f, plated.walkSwing = 16.f, plated.runSwing = 26.f;
    all.push_back(plated);

    // The herd that walks its routes across the level: a tall crested grazer in sand with brown stripes.
    CreatureTraits grazer;
    grazer.file = "hadrosaur";
    grazer.rootName = "Hadrosaur";
    // Uses its own clip set, so it should not be expected to have the attack and roar clips that
    // the tests ask of the hunters.
    grazer.clipSet = CreatureTraits::ClipSet::Walker;
    grazer.extra = CreatureTraits::Extra::Crest;
    // Between raptor and tyrant in size, with thigh and shin of 2 in all; the arms are long for a
    // two-legged animal, at 0.95.
    grazer.bodyLength = 1.9f, grazer.bodyWidth = 0.85f, grazer.bodyHeight = 1.05f, grazer.hipSpread = 0.4f;
    grazer.thigh = 1.05f, grazer.shin = 0.95f, grazer.foot = 0.5f, grazer.toe = 0.35f,
    grazer.legWidth = 0.36f;
    grazer.armThigh = 0.5f, grazer.armShin = 0.45f;
    grazer.neckLength = 0.9f, grazer.neckWidth = 0.3f, grazer.neckRise = 42.f;
    grazer.headLength = 0.75f, grazer.headWidth = 0.3f, grazer.headHeight = 0.32f;
    grazer.tailSegments = 5, grazer.tailLength = 3.2f, grazer.tailWidth = 0.55f, grazer.tailDroop = 3.f;
    grazer.back = {0.78f, 0.66f, 0.42f}, grazer.belly = {0.93f, 0.88f, 0.74f},
    grazer.accent = {0.45f, 0.26f, 0.14f};
    grazer.walkPeriod = 1.1f, grazer.runPeriod = 0.7f, grazer.walkSwing = 20.f, grazer.runSwing = 30.f;
    all.push_back(grazer);

    // The pursuer: a small, dark blue-grey sickle-clawed hunter with a red crest.
    CreatureTraits pursuer;
    pursuer.file = "deinonychus";
    pursuer.rootName = "Deinonychus";
    // A separate clip set again, while the build stays close to the raptor's.
    pursuer.clipSet = CreatureTraits::ClipSet::Pursuer;
    pursuer.extra = CreatureTraits::Extra::Crest;
    // Body and legs are a little under nine tenths of the raptor's, so the two are told apart
    // mainly by colour.
    pursuer.bodyLength = 0.8f, pursuer.bodyWidth = 0.28f, pursuer.bodyHeight = 0.36f,
    pursuer.hipSpread = 0.12f;
    pursuer.thigh = 0.36f, pursuer.shin = 0.4f, pursuer.foot = 0.26f, pursuer.toe = 0.14f,
    pursuer.legWidth = 0.12f;
    pursuer.armThigh = 0.24f, pursuer.armShin = 0.24f;
    pursuer.neckLength = 0.45f, pursuer.neckWidth = 0.11f, pursuer.neckRise = 50.f;
    pursuer.headLength = 0.4f, pursuer.headWidth = 0.13f, pursuer.headHeight = 0.15f;
    pursuer.tailSegments = 5, pursuer.tailLength = 1.7f, pursuer.tailWidth = 0.16f, pursuer.tailDroop = 2.f;
    pursuer.back = {0.24f, 0.29f, 0.37f}, pursuer.belly = {0.7f, 0.72f, 0.7f},
    pursuer.accent = {0.72f, 0.12f, 0.1f};
    // The quickest gait in the table: a running cycle of 0.38 with a swing of 42.
    pursuer.walkPeriod = 0.7f, pursuer.runPeriod = 0.38f, pursuer.walkSwing = 24.f, pursuer.runSwing = 42.f;
    all.push_back(pursuer);
    return all;
}

}  // namespace Assetgen
