// Apple events in one process: descriptors over shared data records, one
// handler table, and a store of queued events that the event queue's
// kind-23 records point at by class and ID.
#include "platform/AppleEvents.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Events.h"

namespace mac {

// The data a descriptor refers to. Descriptors given out by the calls each
// hold their own record; a copied AEDesc shares it until one copy disposes it.
struct AEDescData {
    std::vector<UInt8> bytes;                 // plain descriptors
    std::vector<AEDesc> items;                // lists (owned)
    std::vector<std::pair<AEKeyword, AEDesc>> params;  // Apple events (owned)
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
};

namespace {

struct HandlerEntry {
    AEEventHandlerUPP handler;
    SInt32 refcon;
};
std::map<std::pair<AEEventClass, AEEventID>, HandlerEntry> gHandlers;

std::deque<AppleEvent> gPending;  // queued events, oldest first
SInt8 gInteractionOverride = -1;

AEDesc MakeDesc(DescType type)
{
    return AEDesc{type, new AEDescData};
}

OSErr Duplicate(const AEDesc& src, AEDesc* out)
{
    if (!src.dataHandle) {
        *out = AEDesc{src.descriptorType, nullptr};
        return noErr;
    }
    AEDesc d = MakeDesc(src.descriptorType);
    d.dataHandle->bytes = src.dataHandle->bytes;
    d.dataHandle->eventClass = src.dataHandle->eventClass;
    d.dataHandle->eventID = src.dataHandle->eventID;
    for (const AEDesc& item : src.dataHandle->items) {
        AEDesc copy;
        Duplicate(item, &copy);
        d.dataHandle->items.push_back(copy);
    }
    for (const auto& [key, value] : src.dataHandle->params) {
        AEDesc copy;
        Duplicate(value, &copy);
        d.dataHandle->params.emplace_back(key, copy);
    }
    *out = d;
    return noErr;
}

bool IsText(DescType t) { return t == typeChar || t == typeUTF8Text; }
bool IsList(const AEDesc* d) { return d && d->descriptorType == typeAEList && d->dataHandle; }

}  // namespace

// --- Handlers

OSErr AEInstallEventHandler(AEEventClass cls, AEEventID id, AEEventHandlerUPP handler, SInt32 refcon, Boolean)
{
    if (!handler) return paramErr;
    gHandlers[{cls, id}] = HandlerEntry{handler, refcon};
    return noErr;
}

OSErr AEGetEventHandler(AEEventClass cls, AEEventID id, AEEventHandlerUPP* handler, SInt32* refcon, Boolean)
{
    auto it = gHandlers.find({cls, id});
    if (handler) *handler = it == gHandlers.end() ? nullptr : it->second.handler;
    if (refcon) *refcon = it == gHandlers.end() ? 0 : it->second.refcon;
    return it == gHandlers.end() ? errAEHandlerNotFound : noErr;
}

OSErr AERemoveEventHandler(AEEventClass cls, AEEventID id, AEEventHandlerUPP handler, Boolean)
{
    auto it = gHandlers.find({cls, id});
    if (it == gHandlers.end() || it->second.handler != handler) return errAEHandlerNotFound;
    gHandlers.erase(it);
    return noErr;
}

OSErr AEInteractWithUser(SInt32, void*, AEIdleUPP)
{
    if (gInteractionOverride >= 0) return gInteractionOverride ? noErr : errAENoUserInteraction;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool attached = (display && *display) || (wayland && *wayland);
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) attached = false;
    return attached ? noErr : errAENoUserInteraction;
}

void SetAEUserInteractionForTesting(SInt8 allowed) { gInteractionOverride = allowed < 0 ? -1 : (allowed ? 1 : 0); }

// --- Descriptors

void AEInitializeDesc(AEDesc* desc)
{
    if (desc) *desc = AEDesc{typeNull, nullptr};
}

OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result)
{
    if (!result) return paramErr;
    AEInitializeDesc(result);
    if (dataSize < 0 || (dataSize > 0 && !dataPtr)) return paramErr;
    AEDesc d = MakeDesc(typeCode);
    auto* p = static_cast<const UInt8*>(dataPtr);
    d.dataHandle->bytes.assign(p, p + dataSize);
    *result = d;
    return noErr;
}

OSErr AEDisposeDesc(AEDesc* desc)
{
    if (!desc) return paramErr;
    if (AEDescData* data = desc->dataHandle) {
        for (AEDesc& item : data->items) AEDisposeDesc(&item);
        for (auto& param : data->params) AEDisposeDesc(&param.second);
        delete data;
    }
    AEInitializeDesc(desc);
    return noErr;
}

OSErr AEDuplicateDesc(const AEDesc* desc, AEDesc* result)
{
    if (!desc || !result) return paramErr;
    return Duplicate(*desc, result);
}

Size AEGetDescDataSize(const AEDesc* desc)
{
    return desc && desc->dataHandle ? Size(desc->dataHandle->bytes.size()) : 0;
}

OSErr AEGetDescData(const AEDesc* desc, void* dataPtr, Size maximumSize)
{
    if (!desc || (maximumSize > 0 && !dataPtr)) return paramErr;
    if (!desc->dataHandle) return noErr;
    const auto& b = desc->dataHandle->bytes;
    std::size_t n = std::min<std::size_t>(b.size(), std::size_t(std::max<Size>(maximumSize, 0)));
    if (n) std::memcpy(dataPtr, b.data(), n);
    return noErr;
}

OSErr PathToFSSpec(const char* path, FSSpec* spec)
{
    if (!path || !*path || !spec) return paramErr;
    std::string full = path;
    if (full[0] != '/') {
        char cwd[kFSRefPathSize];
        if (!getcwd(cwd, sizeof cwd)) return fnfErr;
        full = std::string(cwd) + "/" + full;
    }
    if (full.size() >= kFSRefPathSize) return bdNamErr;
    FSRef ref;
    Boolean isDir = 0;
    OSErr err = FSPathMakeRef(reinterpret_cast<const UInt8*>(full.c_str()), &ref, &isDir);
    if (err != noErr) return err;
    return FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, spec, nullptr);
}

OSErr AECoerceDesc(const AEDesc* desc, DescType toType, AEDesc* result)
{
    if (!desc || !result) return paramErr;
    AEInitializeDesc(result);
    if (toType == typeWildCard || toType == desc->descriptorType) return Duplicate(*desc, result);
    if (toType == typeAEList) {
        if (desc->descriptorType == typeAERecord || desc->descriptorType == typeAppleEvent) return errAECoercionFail;
        AEDesc list = MakeDesc(typeAEList);
        AEDesc item;
        Duplicate(*desc, &item);
        list.dataHandle->items.push_back(item);
        *result = list;
        return noErr;
    }
    if (!desc->dataHandle) return errAECoercionFail;
    const auto& b = desc->dataHandle->bytes;
    // Both text kinds are byte strings here; the engine reads them as they are.
    if (IsText(toType) && IsText(desc->descriptorType)) return AECreateDesc(toType, b.data(), Size(b.size()), result);
    if (toType == typeFSS && IsText(desc->descriptorType)) {
        std::string path(b.begin(), b.end());
        FSSpec spec;
        if (PathToFSSpec(path.c_str(), &spec) != noErr) return errAECoercionFail;
        return AECreateDesc(typeFSS, &spec, sizeof spec, result);
    }
    if (IsText(toType) && desc->descriptorType == typeFSS && b.size() == sizeof(FSSpec)) {
        FSSpec spec;
        std::memcpy(&spec, b.data(), sizeof spec);
        char path[kFSRefPathSize];
        if (FSpMakePath(&spec, path, sizeof path) != noErr) return errAECoercionFail;
        return AECreateDesc(toType, path, Size(std::strlen(path)), result);
    }
    return errAECoercionFail;
}

// --- Lists

OSErr AECreateList(const void*, Size, Boolean isRecord, AEDescList* resultList)
{
    if (!resultList) return paramErr;
    *resultList = MakeDesc(isRecord ? typeAERecord : typeAEList);
    return noErr;
}

OSErr AECountItems(const AEDescList* list, SInt32* theCount)
{
    if (!theCount) return paramErr;
    *theCount = 0;
    if (!list || !list->dataHandle) return errAENotAEDesc;
    if (list->descriptorType == typeAEList) {
        *theCount = SInt32(list->dataHandle->items.size());
        return noErr;
    }
    if (list->descriptorType == typeAERecord || list->descriptorType == typeAppleEvent) {
        *theCount = SInt32(list->dataHandle->params.size());
        return noErr;
    }
    return errAEWrongDataType;
}

OSErr AEPutDesc(AEDescList* list, SInt32 index, const AEDesc* desc)
{
    if (!IsList(list) || !desc) return errAEWrongDataType;
    auto& items = list->dataHandle->items;
    AEDesc copy;
    Duplicate(*desc, &copy);
    if (index >= 1 && std::size_t(index) <= items.size()) {
        AEDisposeDesc(&items[std::size_t(index) - 1]);
        items[std::size_t(index) - 1] = copy;
    } else {
        items.push_back(copy);
    }
    return noErr;
}

OSErr AEPutPtr(AEDescList* list, SInt32 index, DescType typeCode, const void* dataPtr, Size dataSize)
{
    AEDesc d;
    OSErr err = AECreateDesc(typeCode, dataPtr, dataSize, &d);
    if (err != noErr) return err;
    err = AEPutDesc(list, index, &d);
    AEDisposeDesc(&d);
    return err;
}

OSErr AEGetNthDesc(const AEDescList* list, SInt32 index, DescType desiredType, AEKeyword* keyword, AEDesc* result)
{
    if (!result) return paramErr;
    AEInitializeDesc(result);
    if (!list || !list->dataHandle) return errAENotAEDesc;
    if (list->descriptorType == typeAEList) {
        auto& items = list->dataHandle->items;
        if (index < 1 || std::size_t(index) > items.size()) return errAEIllegalIndex;
        if (keyword) *keyword = typeWildCard;
        return AECoerceDesc(&items[std::size_t(index) - 1], desiredType, result);
    }
    if (list->descriptorType == typeAERecord || list->descriptorType == typeAppleEvent) {
        auto& params = list->dataHandle->params;
        if (index < 1 || std::size_t(index) > params.size()) return errAEIllegalIndex;
        if (keyword) *keyword = params[std::size_t(index) - 1].first;
        return AECoerceDesc(&params[std::size_t(index) - 1].second, desiredType, result);
    }
    return errAEWrongDataType;
}

OSErr AEGetNthPtr(const AEDescList* list, SInt32 index, DescType desiredType, AEKeyword* keyword, DescType* typeCode,
                  void* dataPtr, Size maximumSize, Size* actualSize)
{
    if (maximumSize < 0 || (maximumSize > 0 && !dataPtr)) return paramErr;
    AEDesc item;
    OSErr err = AEGetNthDesc(list, index, desiredType, keyword, &item);
    if (err != noErr) return err;
    if (typeCode) *typeCode = item.descriptorType;
    if (actualSize) *actualSize = AEGetDescDataSize(&item);
    err = AEGetDescData(&item, dataPtr, maximumSize);
    AEDisposeDesc(&item);
    return err;
}

// --- Apple events

OSErr AECreateAppleEvent(AEEventClass cls, AEEventID id, const AEAddressDesc*, AEReturnID, AETransactionID,
                         AppleEvent* result)
{
    if (!result) return paramErr;
    *result = MakeDesc(typeAppleEvent);
    result->dataHandle->eventClass = cls;
    result->dataHandle->eventID = id;
    return noErr;
}

OSErr AEGetEventClassAndID(const AppleEvent* event, AEEventClass* cls, AEEventID* id)
{
    if (!event || event->descriptorType != typeAppleEvent || !event->dataHandle) return errAENotAppleEvent;
    if (cls) *cls = event->dataHandle->eventClass;
    if (id) *id = event->dataHandle->eventID;
    return noErr;
}

OSErr AEPutParamDesc(AppleEvent* event, AEKeyword key, const AEDesc* desc)
{
    if (!event || !event->dataHandle || !desc) return errAENotAEDesc;
    if (event->descriptorType != typeAppleEvent && event->descriptorType != typeAERecord) return errAEWrongDataType;
    AEDesc copy;
    Duplicate(*desc, &copy);
    for (auto& param : event->dataHandle->params) {
        if (param.first == key) {
            AEDisposeDesc(&param.second);
            param.second = copy;
            return noErr;
        }
    }
    event->dataHandle->params.emplace_back(key, copy);
    return noErr;
}

OSErr AEPutParamPtr(AppleEvent* event, AEKeyword key, DescType typeCode, const void* dataPtr, Size dataSize)
{
    AEDesc d;
    OSErr err = AECreateDesc(typeCode, dataPtr, dataSize, &d);
    if (err != noErr) return err;
    err = AEPutParamDesc(event, key, &d);
    AEDisposeDesc(&d);
    return err;
}

OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword key, DescType desiredType, AEDesc* result)
{
    if (!result) return paramErr;
    AEInitializeDesc(result);
    if (!event || !event->dataHandle) return errAENotAEDesc;
    for (const auto& param : event->dataHandle->params)
        if (param.first == key) return AECoerceDesc(&param.second, desiredType, result);
    return errAEDescNotFound;
}

OSErr AEGetParamPtr(const AppleEvent* event, AEKeyword key, DescType desiredType, DescType* typeCode, void* dataPtr,
                    Size maximumSize, Size* actualSize)
{
    if (maximumSize < 0 || (maximumSize > 0 && !dataPtr)) return paramErr;
    AEDesc d;
    OSErr err = AEGetParamDesc(event, key, desiredType, &d);
    if (err != noErr) return err;
    if (typeCode) *typeCode = d.descriptorType;
    if (actualSize) *actualSize = AEGetDescDataSize(&d);
    err = AEGetDescData(&d, dataPtr, maximumSize);
    AEDisposeDesc(&d);
    return err;
}

OSErr AEDispatchAppleEvent(const AppleEvent* event, AppleEvent* reply)
{
    AEEventClass cls = 0;
    AEEventID id = 0;
    OSErr err = AEGetEventClassAndID(event, &cls, &id);
    if (err != noErr) return err;
    AEEventHandlerUPP handler = nullptr;
    SInt32 refcon = 0;
    if (AEGetEventHandler(cls, id, &handler, &refcon, false) != noErr) return errAEEventNotHandled;
    return handler(event, reply, refcon);
}

OSErr AEProcessAppleEvent(const EventRecord* record)
{
    if (!record || record->what != kHighLevelEvent) return errAENotAppleEvent;
    AEEventClass cls = record->message;
    AEEventID id = (UInt32(UInt16(record->where.v)) << 16) | UInt16(record->where.h);
    auto it = std::find_if(gPending.begin(), gPending.end(), [&](const AppleEvent& e) {
        return e.dataHandle->eventClass == cls && e.dataHandle->eventID == id;
    });
    if (it == gPending.end()) return errAENotAppleEvent;
    AppleEvent event = *it;
    gPending.erase(it);
    AppleEvent reply;
    AECreateAppleEvent(FourCC("aevt"), FourCC("ansr"), nullptr, kAutoGenerateReturnID, kAnyTransactionID, &reply);
    OSErr err = AEDispatchAppleEvent(&event, &reply);
    AEDisposeDesc(&reply);
    AEDisposeDesc(&event);
    return err;
}

// --- Sources

OSErr QueueAppleEvent(AEEventClass cls, AEEventID id, const AEDesc* directObject)
{
    AppleEvent event;
    OSErr err = AECreateAppleEvent(cls, id, nullptr, kAutoGenerateReturnID, kAnyTransactionID, &event);
    if (err != noErr) return err;
    if (directObject && directObject->descriptorType != typeNull) {
        err = AEPutParamDesc(&event, keyDirectObject, directObject);
        if (err != noErr) {
            AEDisposeDesc(&event);
            return err;
        }
    }
    gPending.push_back(event);
    EventRecord record{};
    record.what = kHighLevelEvent;
    record.message = cls;
    record.where.v = SInt16(UInt16(id >> 16));
    record.where.h = SInt16(UInt16(id & 0xFFFF));
    err = PostEventRecord(record);
    if (err != noErr) {
        gPending.pop_back();
        AEDisposeDesc(&event);
    }
    return err;
}

OSErr QueueOpenDocuments(int count, const char* const* paths)
{
    if (count <= 0 || !paths) return paramErr;
    AEDescList list;
    AECreateList(nullptr, 0, false, &list);
    OSErr lastErr = paramErr;
    for (int i = 0; i < count; ++i) {
        FSSpec spec;
        OSErr err = PathToFSSpec(paths[i], &spec);
        if (err != noErr) {
            lastErr = err;
            continue;
        }
        AEPutPtr(&list, 0, typeFSS, &spec, sizeof spec);
    }
    OSErr err = lastErr;
    if (!list.dataHandle->items.empty()) err = QueueAppleEvent(kCoreEventClass, kAEOpenDocuments, &list);
    AEDisposeDesc(&list);
    return err;
}

OSErr QueueQuitEvent() { return QueueAppleEvent(kCoreEventClass, kAEQuitApplication, nullptr); }

int PendingAppleEvents() { return int(gPending.size()); }

void FlushPendingAppleEvents()
{
    for (AppleEvent& e : gPending) AEDisposeDesc(&e);
    gPending.clear();
}

}  // namespace mac
