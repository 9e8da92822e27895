// The stair-merging rules of the rooms. When a stair piece is laid into a
// cell that already holds a piece, the two may have to become one combined
// piece; pieceHASH maps the unordered pair of global piece numbers (a, b) to
// the piece c that replaces both. The table is filled once at start-up by
// SetupPieceHash and only read afterwards.
#pragma once

#include "engine/core/AtomicLists.h"
#include "engine/core/HashTable.h"
#include "platform/MacTypes.h"

// One rule: the pair (a, b) is the key, c the merged piece.
struct HashLink : AtomicLink {
    UInt16 a = 0;
    UInt16 b = 0;
    UInt16 c = 0;
};

// (a + b) x 1234577: the same for both orders of a pair.
UInt32 HashProc(const HashLink* link, void* refcon);
// 1 when x and y hold the same two pieces, in either order; else 0.
unsigned char CompProc(const HashLink* x, const HashLink* y, void* refcon);

// 257 buckets, no duplicates.
extern HashTableTemplate<HashLink> pieceHASH;

// Adds the rule a + b -> c. The last argument is not used. A pair that
// already has a rule keeps it; the new one is dropped.
void AddHashPiece(UInt16 a, UInt16 b, UInt16 c, UInt8 unused);
// Adds the game's 14 rules.
void SetupPieceHash();
// The rule for the pair (a, b) in either order, or null.
const HashLink* FindHashPiece(UInt16 a, UInt16 b);
