#include "engine/core/LinkedList.h"

namespace linkedlistdetail {

void* AllocateNode(std::size_t size)
{
    Ptr block = mac::NewPtrClear(mac::Size(size));
    if (!block) ErrorDialog(kMemoryErrorMessage, "LinkedList<T>::NewItem()"_p, 0, 1);
    return block;
}

void FreeNode(void* block) { ::operator delete(block); }

void ReportEmptyRemoval(const unsigned char* name)
{
    ErrorDialog("The list contains no items to remove!"_p, name, 0, 1);
}

void ReportMissingItem(const unsigned char* name)
{
    ParamText_(name, nullptr, nullptr, nullptr);
    ErrorDialog("Unable to locate a matching item in the linked list \"^0\"."_p, "LinkedList<T>::RemoveItem()"_p, 0,
                1);
}

void ReportNestedLoop(const unsigned char* name) { ErrorDialog("Already looping the list!"_p, name, 0, 1); }

}  // namespace linkedlistdetail
