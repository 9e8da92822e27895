// The people of the game drawn from one posable figure: a body of bones
// (torso, head, upper and lower arms and legs, hands and feet) with their
// lengths, posed by joint angles, dressed in a costume (a set of materials,
// each with an outline, three tones and a highlight), holding props, drawn
// at 1x with the painting kit (PaintKit.h): a one-pixel outline and light
// from the upper left, facing right, onto the key colour.
//
// The poses come from the tables in resources/frames/figures/, one file per
// character: "character <name> | costume <costume>", then for each of its
// frame arrays an "array <name>" line and one line per frame ("<index>" or
// "<first>-<last>"), each a list of settings separated by "|" that change the
// pose of the frame before it (the array line sets the first frame's
// starting pose). Every frame of every array listed must have its line. The
// costumes are those of costumes.txt in the same folder (its head says how
// to read it: each material's tones and what each part of the body wears).
// A line that does not read stops the builder with the file, the line and
// what was expected there.
//
// Settings (angles in degrees; a limb's angle 0 hangs straight down and
// grows forward, towards the way the figure faces):
//   hip <x> <y>|ground   where the hip joint lies in the frame; "ground"
//                        stands the lowest pixel on the frame's last row
//   lean <a>             the torso leaning forward
//   turn <a>             the whole figure turned forward about the hip
//   head <a>             the head bowed
//   view profile|front|back|none   which way the head looks (none: no head)
//   near arm <a> <elbow> / far arm <a> <elbow>   shoulder and elbow
//   near leg <a> <knee>  / far leg <a> <knee>    hip and knee
//   near hand <p> / far hand <p>   the hand on align point p of the frame
//                        (the elbow found to reach it); "free" lets go
//   near reach <x> <y> / far reach <x> <y>   the hand on that point of the
//                        frame
//   far grip <d>|free    the far hand on the held prop's shaft, d pixels
//                        from the near hand towards the shaft's end (below
//                        0: towards its head); free lets go
//   shoulder <x> <y>     the shoulder at a point of the frame (arms alone)
//   show <parts>         parts drawn: all, or any of head torso narm farm
//                        nleg fleg, or none (the props and the flying
//                        machine alone)
//   hold <prop>          none, shield, rock, bucket, goblet, book, spoon,
//                        shovel, rope, crossbow, bomb (in the near hand);
//                        the things the game carries as sprites of their
//                        own (rock, bucket, shovel, crossbow, bomb) are not
//                        part of the body the game touches
//   craft <x> <y> <tilt> the flying machine under him: its skid's middle
//                        on (x, y), tilted forward; "craft none" takes it
//                        away, "craft state whole|broken" wrecks it, "craft
//                        view side|front" turns it to the viewer
//   mast <x> <y>|none    the top of the machine's mast; rotor yes|no its
//                        rotor drawn there; lever <x> <y>|none the knob of
//                        its lever
//   aim <a>              the prop's angle
//   scale <s>            the bones' lengths times s (a smaller frame; below
//                        1 the legs are shorter still and the neck gone,
//                        so that the head, which reads, stays large)
//   body side|front|back the body seen from the side, or facing the viewer
//                        or away (limbs then swing across the picture)
//   mirror yes|no        the picture turned to face left
//   mark <p> near|far hand|shoulder|foot   align point p of this frame put
//                        on the drawn joint (the builder writes it per frame)
//   offset <p> <dx> <dy> that point moved from its joint (an arm drawn alone
//                        keeps the point its body joins it at)
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

class Canvas;

// One frame drawn: its pixels (the key colour where nothing is drawn), the
// align points the pose marks on it (frame coordinates), and the bounds of
// the body drawn: everything but a held thing the game has a sprite of its
// own for (in the frame, empty when nothing is drawn).
struct FigurePicture {
    int width = 0;
    int height = 0;
    std::vector<UInt16> pixels;
    std::map<int, Point> marks;  // align point -> (v, h) in the frame
    Rect body{};
};

// The figures of every character, read from the folder's tables.
class FigureBook {
public:
    // Reads every "*.txt" of the folder in name order; false (with the
    // fault printed) on a line that does not parse.
    bool Read(const std::string& folder);
    bool Has(const std::string& array) const { return arrays_.count(array) != 0; }
    // Frame `index` of `array`, `aligns` the frame's eight align points
    // (frame coordinates, (v, h)) for the hands that reach them. False, with
    // the fault printed, when a hand cannot reach its point.
    bool Draw(const std::string& array, int index, int width, int height, const std::vector<Point>& aligns,
              FigurePicture* out) const;
    // Every array's frame count agrees with the frame list (count(array)).
    template <typename CountOf>
    bool CheckCounts(CountOf count) const
    {
        bool ok = true;
        for (const auto& [name, a] : arrays_) ok = CheckOne(name, count(name)) && ok;
        return ok;
    }
    // The characters in their files' order, each with its arrays in order.
    struct Character {
        std::string name;
        std::vector<std::string> arrays;
    };
    const std::vector<Character>& Characters() const { return characters_; }
    ~FigureBook();
    FigureBook();
    FigureBook(const FigureBook&) = delete;
    FigureBook& operator=(const FigureBook&) = delete;

private:
    struct Array;
    struct Wardrobe;
    bool CheckOne(const std::string& name, int count) const;
    bool ReadCostumes(const std::string& path, Wardrobe* wardrobe);
    bool ReadFile(const std::string& path, const Wardrobe& wardrobe);
    std::map<std::string, std::unique_ptr<Array>> arrays_;
    std::vector<Character> characters_;
};

// The contact sheet of one character: every frame of its arrays in order,
// a row per array under its name, its index under each, written as a PNG
// file.
bool WriteContactSheet(const std::string& path, const std::vector<std::string>& names,
                       const std::vector<std::vector<FigurePicture>>& arrays);
