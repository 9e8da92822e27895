#include "game/shell/PieceHash.h"

#include <forward_list>

UInt32 HashProc(const HashLink* link, void*) { return (UInt32(link->a) + UInt32(link->b)) * 1234577u; }

unsigned char CompProc(const HashLink* x, const HashLink* y, void*)
{
    return (x->a == y->a && x->b == y->b) || (x->a == y->b && x->b == y->a);
}

HashTableTemplate<HashLink> pieceHASH(HashProc, nullptr, CompProc, nullptr, 257, 0, "(unnamed HashTableTemplate)"_p);

namespace {

// The rules live as long as the program. They are owned here rather than
// by the table, which only links them, so that a rule the table refuses is
// not lost and every rule stays reachable until the process ends.
std::forward_list<HashLink>& Rules()
{
    static std::forward_list<HashLink> rules;
    return rules;
}

}  // namespace

void AddHashPiece(UInt16 a, UInt16 b, UInt16 c, UInt8)
{
    std::forward_list<HashLink>& rules = Rules();
    HashLink& rule = rules.emplace_front();
    rule.a = a;
    rule.b = b;
    rule.c = c;
    if (!pieceHASH.Add(&rule)) rules.pop_front();
}

void SetupPieceHash()
{
    AddHashPiece(124, 635, 126, 0);
    AddHashPiece(123, 636, 121, 0);
    AddHashPiece(125, 379, 127, 0);
    AddHashPiece(122, 380, 120, 0);
    AddHashPiece(125, 635, 634, 0);
    AddHashPiece(122, 636, 637, 0);
    // The two stair directions of three more pieces.
    for (UInt16 k = 0; k < 2; ++k) {
        AddHashPiece(1044, UInt16(123 + k), UInt16(1912 + k), 0);
        AddHashPiece(276, UInt16(379 + k), UInt16(1400 + k), 0);
        AddHashPiece(20, UInt16(635 + k), UInt16(1656 + k), 0);
    }
    AddHashPiece(379, 2936, 2944, 0);
    AddHashPiece(380, 2936, 2945, 0);
}

const HashLink* FindHashPiece(UInt16 a, UInt16 b)
{
    HashLink key;
    key.a = a;
    key.b = b;
    return pieceHASH.Find(&key);
}
