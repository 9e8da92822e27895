// Resource data blocks: the layer between a record held in memory as a
// non-relocatable block (a Ptr) and a resource of a given type, found by name
// or by ID, in the engine's current file. It loads a resource into a fresh
// block, saves a block as a resource (replacing the old one), deletes and
// renumbers resources and reports resource errors. The bytes are stored as
// the caller gives them: compression and scrambling are the owner's layers.
//
// Every access first makes the current file's resource file the Resource
// Manager's current one (SwitchFile(GetCurFile())). Names are length-prefixed
// (at most 255 characters), IDs signed 16-bit, types four-character codes.
// Results are 0 or the Resource Manager's error (-192 not found; -666 when
// the manager reports none).
//
// Saving replaces a record in one update of the resource file, which the
// platform writes atomically: when the update fails, the file on disk keeps
// the previous record, the open file is put back as it was, and the error is
// returned.
//
// Part of the program utilities: reports name HV_ProgramUtils.
#pragma once

#include "platform/MacTypes.h"

// The Resource Manager's "no error" for a resource that is nonetheless missing.
constexpr OSErr kUnknownResError = -666;

// The options of the next resource call. Every consumer copies the options it
// needs and resets the record at its start (DeleteResource at its end), so an
// option applies to exactly one call.
struct DataParams {
    DataParams();
    // Restores the defaults of the options; homeFile and savedID keep their values.
    void Reset();

    UInt8 allFiles;      // 0: search the current resource file only; 1: every open file
    UInt8 reportErrors;  // 1: failures go to dialogs; 0: they are only returned
    UInt32 dataSize;     // bytes SaveData writes; 0: the size of the block
    UInt8 centerPicture; // picture placers: centre in the window, offset by the point
    SInt16 placeH;       // picture placers: top-left of the drawn picture
    SInt16 placeV;
    SInt32 homeFile;     // out: the resource file that held the last loaded resource
    UInt16 savedID;      // out: the ID of the last save
};
extern DataParams dataPARAMS;

// Loads a resource into a new block stored at ptrAddress (the address of a
// Ptr variable; a block already there is freed first): by name when `name` is
// non-null and not empty, otherwise by the ID *id (a null id loads nothing and
// returns 0; an ID of 0 is -1). Found by ID, the resource's name goes into a
// given name buffer; *id (when given) receives the resource's ID.
OSErr LoadData(void* ptrAddress, UInt32 type, unsigned char* name, SInt16* id);
// LoadData by name (the name is not changed).
OSErr LoadData_Name(void* ptrAddress, UInt32 type, const unsigned char* name);
// LoadData by ID; nameOut (when given) is emptied and receives the name.
OSErr LoadData_ID(void* ptrAddress, UInt32 type, SInt16 id, unsigned char* nameOut);

// Saves the block at *ptrAddress as a resource of the current file, replacing
// the resource of that name (name given) or else of that ID; without an ID the
// lowest free one. dataPARAMS.dataSize bytes (at most the block's size), or
// the whole block. 0, or the error (nothing changed then).
OSErr SaveData(void* ptrAddress, UInt32 type, unsigned char* name, SInt16* id);
// Replaces the resource with that ID (and the one of that name, when a name is
// given) by the block.
OSErr SaveData_ID(void* ptrAddress, UInt32 type, SInt16 id, unsigned char* name);
// Replaces the resource of that name by the block, under the lowest free ID.
OSErr SaveData_Name(void* ptrAddress, UInt32 type, const unsigned char* name);

// Remove one resource from the current file: 0, wPrErr (-44) for a locked
// volume, or the error of the volume look-up, the removal or (by name) the
// file's update. DeleteData_ID leaves the update to the caller's next one.
OSErr DeleteData_ID(UInt32 type, SInt16 id);
OSErr DeleteData_Name(UInt32 type, const unsigned char* name);

// Frees the block at *ptrAddress (if any) and sets the variable to null.
void DisposeData(void* ptrAddress);

// The lowest ID from 128 up that no resource of the type in the current
// resource file uses.
SInt16 NextID(UInt32 type);
// Renumbers the resources of the type in the current resource file 128, 129,
// ... in the file's order, keeping their names, and updates the file; the
// update's error.
OSErr FixIDs(UInt32 type);
// (spare) FixIDs, then removes the resources of the type, and updates the file.
OSErr DeleteResources(UInt32 type);
// Removes one resource found by name (non-empty) or ID, in the current file or
// (allFiles) every open file, and updates the current resource file. Missing
// with reportErrors set is fatal. 0, or the error.
OSErr DeleteResource(UInt32 type, const unsigned char* name, SInt16 id);
// Stops the program when two resources of the type in the current resource
// file share a name (exactly) or an ID.
void CheckDuplicateResources(UInt32 type);

// Stops the program with a message chosen by ResError(); `what` (may be null)
// and the current file's name form the detail line.
void ReportResError(const unsigned char* what);
// For a non-zero err: the alert "The <what> failed to be saved to the disk.",
// with the error and its description as the detail line.
void CheckDataError(OSErr err, const unsigned char* what);

// Loads the named resource as a table of big-endian 32-bit numbers into a new
// block of host-order numbers at *table (the previous table is freed). A
// missing resource goes to ReportResError. 0, the error, or -1 for a null table.
OSErr LoadTable_Long(SInt32** table, UInt32 type, const unsigned char* name);
