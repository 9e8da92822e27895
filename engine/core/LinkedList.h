// LinkedList<T>: a named, doubly linked list of heap nodes, each holding one
// item (in practice a pointer). The list owns its nodes; the items belong to
// the caller. Main thread only.
//
// The list has one cursor, the current node, which walks use:
//
//     for (bool more = list.StartLoop(); more; more = list.NextLoop()) {
//         Stopper* s = list.CurItem();
//         if (done) { list.EndLoop(); break; }
//     }
//
// A walk that runs to the end leaves the cursor clear; one that stops early
// clears it with EndLoop. Every add and remove clears it too, which ends a
// walk under way. Walks never nest: starting one while the cursor is set is
// a fatal error.
#pragma once

#include <new>

#include "engine/core/Alerts.h"
#include "engine/core/TextUtils.h"
#include "platform/MacTypes.h"
#include "platform/Memory.h"

namespace linkedlistdetail {

// A cleared block for a node; out of memory is fatal. Null only when the
// program is already shutting down.
void* AllocateNode(std::size_t size);
void FreeNode(void* block);
void ReportEmptyRemoval(const unsigned char* name);
void ReportMissingItem(const unsigned char* name);
void ReportNestedLoop(const unsigned char* name);

}  // namespace linkedlistdetail

template <typename T>
class LinkedList {
public:
    struct Node {
        Node* next;
        Node* previous;
        T item;
        SInt16 index;  // the list's count when the node was added; not renumbered
    };

    explicit LinkedList(const unsigned char* listName = "( unnamed list )"_p)
    {
        name[0] = 0;
        if (listName) CopyString(listName, name);
    }
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;
    ~LinkedList()
    {
        for (Node* n = first; n;) {
            Node* following = n->next;
            DisposeNode(n);
            n = following;
        }
    }

    // Appends a node holding item.
    void AddItem(T item)
    {
        Node* node = NewItem(item);
        if (!node) return;
        node->previous = last;
        node->next = nullptr;
        node->index = count;
        if (last)
            last->next = node;
        else
            first = node;
        last = node;
        ++count;
        ++adds;
        current = nullptr;
    }

    // Unlinks and frees the first node holding item. An empty list or an item
    // not in the list is a fatal error.
    void RemoveItem(T item)
    {
        if (!first) {
            linkedlistdetail::ReportEmptyRemoval(name);
            return;
        }
        Node* node = first;
        while (node && !(node->item == item)) node = node->next;
        if (!node) {
            linkedlistdetail::ReportMissingItem(name);
            return;
        }
        if (node->previous)
            node->previous->next = node->next;
        else
            first = node->next;
        if (node->next)
            node->next->previous = node->previous;
        else
            last = node->previous;
        DisposeNode(node);
        --count;
        ++removes;
        current = nullptr;
    }

    SInt16 Count() const { return count; }
    // The first node's item; T{} (null) for an empty list.
    T FirstItem() const { return first ? first->item : T{}; }
    // The current node's item; T{} (null) when no walk is under way.
    T CurItem() const { return current ? current->item : T{}; }

    // Starts a walk at the first node; false when the list is empty. A walk
    // already under way is fatal: "Already looping the list!" with the list's
    // name in place of a function name.
    bool StartLoop()
    {
        if (current) {
            linkedlistdetail::ReportNestedLoop(name);
            return false;
        }
        current = first;
        return current != nullptr;
    }
    // Advances the cursor; false (cursor clear) past the last node or when no
    // walk is under way.
    bool NextLoop()
    {
        if (current) current = current->next;
        return current != nullptr;
    }
    void EndLoop() { current = nullptr; }
    bool Looping() const { return current != nullptr; }

    const unsigned char* Name() const { return name; }
    UInt16 Adds() const { return adds; }
    UInt16 Removes() const { return removes; }
    const Node* FirstNode() const { return first; }
    const Node* LastNode() const { return last; }
    const Node* CurrentNode() const { return current; }

private:
    Node* NewItem(T item)
    {
        void* block = linkedlistdetail::AllocateNode(sizeof(Node));
        if (!block) return nullptr;
        Node* node = new (block) Node{};
        node->item = item;
        return node;
    }
    static void DisposeNode(Node* node)
    {
        node->~Node();
        linkedlistdetail::FreeNode(node);
    }

    Node* first = nullptr;
    Node* last = nullptr;
    Node* current = nullptr;
    SInt16 count = 0;
    UInt16 adds = 0;
    UInt16 removes = 0;
    Str255 name;
};
