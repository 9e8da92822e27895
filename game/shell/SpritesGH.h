// The game's sprite classes on top of the engine sprite: every creature,
// item, weapon, projectile, trap, door, switch and effect, the hero and the
// prince. They add the move deltas that frame interpolation draws with, the
// game's per-sprite state, the weapon link and the hero's own state, plus the
// shared move operations and the room tests.
//
// Class tree: SpriteClass <- SpriteBaseGH <- SpriteGH <- Hero, ItemGH,
// Henchman, Boss; SpriteBaseGH <- Weapon. Each class reports its own size
// through ClassSize (SpriteBaseGH keeps the engine's).
#pragma once

#include "engine/gfx/Sprites.h"
#include "game/shell/GameRecords.h"
#include "platform/MacTypes.h"

class SpriteBaseGH : public SpriteClass {
public:
    SpriteBaseGH() = default;

    // The engine's activation, then both move deltas 0.
    void Activate();
    // The engine's reset, then both move deltas 0.
    void Reset();

    // Pixels moved since the last Activate or Reset; the frame driver draws
    // the sprite half a move back while interpolating.
    SInt16 moveDeltaV{};
    SInt16 moveDeltaH{};
};

class Weapon;

// Two words written by a creature's bomb-wall test and read by the enemy
// drawing.
struct BombWall {
    SInt32 cell{};
    SInt16 piece{};
};

class SpriteGH : public SpriteBaseGH {
public:
    SpriteGH() = default;

    UInt32 ClassSize() const override { return sizeof(SpriteGH); }

    // SpriteBaseGH::Reset, the clip, the three rects = rect, every field of
    // its own to its reset value, the timer 0, the tint neutral, the weapon
    // link null (the weapon keeps its master link).
    void Reset();
    // The clip rect = the bounds of mainLEVEL (the whole room).
    void ResetClip();
    // Takes a weapon that has no master; one that has is left alone.
    void LinkWeapon(Weapon* w);
    // Lets go of the carried weapon (both links cleared).
    void UnlinkWeapon();
    // The carried weapon (null when none); with kind > 0 only a weapon whose
    // step is kind.
    Weapon* HasWeapon(SInt16 kind) const;

    Rect auxRect{};     // a second rect of the per-kind placement or drawing
    Rect homeRect{};    // rect given at placement (origin or limit area)
    Rect resetRect{};   // rect at the last reset
    UInt8 wasHit{};
    UInt8 drawPass{};   // the drawing pass (0 or 1) that draws the sprite
    UInt8 diveState{};
    UInt8 blastFlag{};  // set by a fire blast
    UInt8 mutantState{};
    UInt8 leaving{};    // walking out through a room exit
    UInt8 bounced{};    // a bounced projectile; the hit tests skip it
    UInt8 subFrame{};   // an extra picture drawn with the sprite
    UInt8 fightState{};
    UInt8 fadeLevel{};
    SInt16 fallTop{};   // bottom where the current jump or fall began
    UInt16 wobble{};    // shaking ticks left of a fresh statue
    SInt16 guardCounter{};
    SInt16 crawlCounter{};
    UInt8 killed{};
    UInt8 starFlags[2]{};     // not reset
    MomentumPoint momentum{}; // not reset
    Point momentumTarget{};   // where momentum heads; not reset
    UInt8 momentumStateH{};
    UInt8 momentumStateV{};
    SInt16 momentumLimitH{};
    SInt16 momentumLimitV{};
    UInt8 bossFlag{};
    UInt8 ropeIndex{};  // the hero's rope (pool slot; 100 the chandelier; 255 none)
    UInt8 mutantState2{};
    UInt8 broomState{};
    UInt8 solid{};      // a platform the hero can stand on
    UInt8 crawlFlag{};
    BombWall bombWallA{};     // not reset
    BombWall bombWallB{};     // not reset
    SInt32 markerCell{};      // object-marker cell it came from; -1 none
    UInt16 markerPiece{};     // that marker's piece, written back when it goes off
    // The spawn point of the generator or guard door that released it
    // (0, 0 otherwise); a new generator at that point takes it over.
    SInt16 genPointH{};
    SInt16 genPointV{};
    SInt16 henchCounter{};
    float floatFactor{};
    float floatSpeed{};
    UInt8 extraFlags[3]{};
    UInt8 extraFlag4{};       // not reset
    SInt16 doorValues[2]{};
    RGBAColor tint{};
    // A crow's wanted speeds: flying, the horizontal and vertical speeds it
    // steers toward (perched, goalDh counts the hops still to make); falling
    // after a hit, goalDv is its speed limit.
    SInt16 goalDh{};
    SInt16 goalDv{};
    SInt8 lookH{};      // an eye's shown horizontal look, -2..2, stepped toward its wanted look
    UInt8 gazeOrder{};  // an eye's look moves horizontally first (1) or vertically first (0)
    UInt8 fallSound{};  // a knocked-down guard's fall sound is still to play
    SpriteGH* heldSprite{};   // what it holds or carries along
    Weapon* weapon{};         // the weapon it carries
};

class Weapon : public SpriteBaseGH {
public:
    Weapon() = default;

    UInt32 ClassSize() const override { return sizeof(Weapon); }

    // SpriteBaseGH::Reset, then its own fields 0 or null.
    void Reset();
    SpriteGH* MasterSprite() const { return master; }

    UInt8 falling{};
    UInt8 onFloor{};
    UInt8 harmless{};    // the hit tests skip it
    UInt8 carryOver{};   // dropped on the way out; the room change keeps it
    SInt32 markerCell{};
    UInt16 markerPiece{};
    UInt8 drawPass{};    // 0 first weapon pass, 1 second
    SpriteGH* master{};  // the carrier; null when loose
    UInt8 striking{};    // a swung morning star: tested against the creatures every tick
    UInt16 hookPiece{};  // 1564 when hung on that wall hook (left out of the shadows), else 0
};

// Byte positions in Hero::conditionFlags: the hero's conditions and their
// timers. Signed ones are stored as their byte and read back as SInt8.
enum HeroCondition : UInt8 {
    kCondBombPlaced = 0,        // a bomb was laid; cleared when he gets up from a duck
    kCondFireHeld = 1,          // the fire control was held at this tick
    kCondFireHandled = 2,       // the current fire press has been acted on
    kCondDeathTimer = 3,        // death countdown in logic ticks; 0 not running
    kCondShieldStruck = 4,      // lightning struck the raised shield
    kCondScriptedScene = 5,     // out of play in a scripted scene
    kCondDizzyStars = 6,        // stars drawn over the head
    kCondStarsFlip = 7,         // the stars' horizontal flip
    kCondStarsFrame = 8,        // the stars' picture 0..2 (signed)
    kCondDrowned = 9,           // he died sinking (water, swamp, grave dirt)
    kCondInHay = 10,            // dropped into a haystack
    kCondFlyingMachine = 11,    // sits in the flying machine
    kCondDrawBehind = 12,       // drawn behind the creatures
    kCondUntouchable = 13,      // creatures leave him alone
    kCondFallFlag = 14,         // set by a fall, cleared when he stands
    kCondCrawlBlocked = 15,     // a wall just above the head keeps him low
    kCondConveyorPush = 16,     // signed: -3, 0 or +3 pixels per tick
    kCondDizzySoundTimer = 17,  // ticks to the next dizzy sound
    kCondShieldTicks = 18,      // signed: the shield's wait, or its ticks of use
    kCondHealthTimer = 19,      // ticks to the next point of health lost
    kCondAlarmTimer = 20,       // ticks to the next low-health alarm
    kCondPoisonKind = 21,       // 0 none, 1 a drink, 2 creatures
    kNumConditionFlags = 22,
    // The two bytes Hero::Reset leaves as they are.
    kCondKeptA = kCondShieldStruck,
    kCondKeptB = kCondStarsFrame
};

// Byte positions in Hero::actionFlags: latches, counters and per-action
// bytes of the control tick and the steps.
enum HeroActionFlag : UInt8 {
    kActJumpCooldown = 0,     // no jump while nonzero
    kActStepSound = 1,        // which footstep sound: stepSND entry
    kActClimbSoundTimer = 2,  // ticks to the next climb sound
    kActChopArmTimer = 3,     // the flying machine's lever-arm countdown
    kActLowJump = 4,          // the jump started from a duck, with down held or from a swing
    kActJustLanded = 5,       // one tick: a landing ended in standing
    kActDizzyRounds = 6,      // dizzy rounds left
    kActShakeCount = 7,       // shake-offs left
    kActStunned = 8,          // knocked over by a blow and not yet up
    kActJumpLatch = 9,        // cleared when the jump control is released
    kActSwingJumpTick = 10,   // jumped off a swing this tick: no rope grab
    kActRopeMoveLatch = 11,   // one rope move per press
    kActDoorTransit = 12,     // going through a door or hole
    kActAutoClimb = 13,       // climbs as if up were held
    kActRunCount = 14,        // signed: run ticks, -3..3
    kNumActionFlags = 15
};

class Hero : public SpriteGH {
public:
    Hero() = default;

    UInt32 ClassSize() const override { return sizeof(Hero); }

    // SpriteGH::Reset, then the hero's fields (probeRect = rect).
    void Reset();

    SInt16 aimFrame{};      // the throwing arm's aim frame: mouse v / 30, 0 (up) .. 15 (down)
    SInt16 aimTimer{};      // ticks the aiming arm stays shown
    // Degrees, set with the frame (aimFrame x 12): 90 throws level ahead,
    // below 90 upward, mirrored facing left; a throw flies at this - 90.
    SInt16 aimAngle{};
    // Not reset: the centre x the floor and wall probes of the dizzy and
    // shaking hero use (his centre when the dizziness began).
    SInt16 wallOffset{};
    UInt8 bombPending{};  // the _BOMB slot of the bomb being laid
    SInt8 lastFacing{};   // not reset: +1 or -1, the last sidestep press
    Rect probeRect{};     // contact probe: the hand's grab area
    UInt8 conditionFlags[kNumConditionFlags]{};
    UInt8 hitCheck{};
    SInt16 ropeSegment{};   // x of the rope column he holds or aims at
    SInt16 ropeHandover{};  // not reset: x limit of a jump's rope search
    UInt8 actionFlags[kNumActionFlags]{};
    UInt8 runStopped{};
    FreeSprite* holdSprite{};  // rope, chandelier or swing held
    // The main screen's hero (not reset): what the player chose (0 nothing
    // yet, 1 the game, 2 training), the stance frame he turns towards, the
    // castle run's centre in 1/256 pixel and its drawn size in percent, and
    // the volume of his footsteps.
    UInt8 entryChoice{};
    SInt8 stanceTarget{};
    SInt32 centreX8{}, centreY8{};
    SInt32 scalePct{100};
    UInt16 stepVolume{255};
    // The piece number the queued action works on (a door, landing pad,
    // slot or parked flying machine).
    UInt16 doorPiece{};
    // The hero is drawn a second time through altLookup at fadeAlpha / 32;
    // the drawing lowers it by one each frame.
    UInt8 fadeAlpha{};
    // Not reset: the stamp he last started from in a room (an exit, a
    // flying-machine exit or a slide piece); HERO.cell holds its cell.
    UInt16 arrivalCode{};
};

class ItemGH : public SpriteGH {
public:
    ItemGH() = default;

    UInt32 ClassSize() const override { return sizeof(ItemGH); }

    Str255 message{};  // shown in a help box when the item is taken
};

class Henchman : public SpriteGH {
public:
    Henchman() = default;

    UInt32 ClassSize() const override { return sizeof(Henchman); }

    // SpriteGH::Reset, then its own fields 0.
    void Reset();

    UInt8 lobBoulders{};
    UInt8 passFloors{};
    Rect bodyRect{};  // two points
    // Set to 2 when the hero lands on him lying; his fall lifts him back the
    // pixel the landing pressed him down at the second step after.
    UInt8 squash{};
};

class Boss : public SpriteGH {
public:
    Boss() = default;

    UInt32 ClassSize() const override { return sizeof(Boss); }

    // SpriteGH::Reset, then its own fields 0.
    void Reset();

    Rect zoneRect{};  // two points
    UInt8 zoneFlag{};
};

// Moves the sprite's rect and its parts that are on by (dh, dv) and adds the
// move to its deltas.
void OffsetSprite_GH(SpriteBaseGH& s, SInt16 dh, SInt16 dv);
// Add the move of the rect's centre since the previous rect to the deltas.
void CalculateMoveDeltaH(SpriteBaseGH& s);
void CalculateMoveDeltaV(SpriteBaseGH& s);
void CalculateMoveDelta(SpriteBaseGH& s);

// The current room is room n, or the room named `name` (exact comparison),
// of the built-in levels file.
bool IsLevel(SInt16 n);
bool IsLevel(const unsigned char* name);

// The sprite starts an action at its first frame: the action it leaves goes
// to prevAction, the step count is cleared and its parts are switched off.
// Its rect is the caller's to fit.
// -130 (kStandWithMaceAction) shows the frames of standFRAME; an action that
// names no frame array of frameLIST changes nothing.
void StartAction(SpriteClass& sprite, SInt16 action);
// A part starts frame `frame` of frame array `action`: the action it leaves
// goes to prevAction, its step count and its own flag are cleared. Its rect
// is the caller's to fit.
void StartPartAction(SpritePart& part, SInt16 action, SInt8 frame);
// The standing action with the morning star: no frame array of its own.
constexpr SInt16 kStandWithMaceAction = -130;
