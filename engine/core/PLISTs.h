// PlistTag: the engine's in-memory property list, a tree of typed, named
// nodes from which every structured settings record is built and read back,
// and its text form (a tagged text close to XML property lists: carriage
// return line ends, tab indentation, no escaping, booleans whose value carries
// the slash).
//
// Kinds: "dict", "array", "string", "integer", "real", "boolean", "data" (the
// reader may produce other words). Values are text: decimal for numbers,
// "true/" or "false/" for booleans; a "data" node keeps the base64 text of its
// bytes in its data block. A parent owns its children. Lookups look only at
// the direct children of the node asked. Kinds and names hold at most 31
// characters and values 255: longer ones are cut. No kind, name or value may
// hold '<' or '>': NewTag refuses them with null and the setters with -1.
#pragma once

#include <span>

#include "engine/core/Templates.h"
#include "platform/MacTypes.h"

class FileClass;
class TextBuffer;

class PlistTag {
public:
    // Nesting below the root that the reader accepts.
    static constexpr int kMaxDepth = 255;
    // Children of one node that the reader accepts (NumChildren's range).
    static constexpr UInt32 kMaxChildren = 65535;

    // An empty "dict": no name, value, data, parent or children.
    PlistTag();
    // Releases the data block and the children still attached.
    ~PlistTag();
    PlistTag(const PlistTag&) = delete;
    PlistTag& operator=(const PlistTag&) = delete;

    // Empties kind, name and value, clears the parent, releases the children
    // and the data block.
    void Init();

    void GetName(unsigned char* out) const;
    void GetValue(unsigned char* out) const;
    UInt16 NumChildren() const;
    // Child i, or null when i is not below NumChildren().
    PlistTag* GetChild(UInt16 i) const;

    // --- creation -----------------------------------------------------------
    // The one creator. Under a dictionary a child of the same kind and name is
    // reused (its value replaced); under an array every call appends. Null when
    // the kind, name or value holds '<' or '>'. A named child of an array and a
    // child of a node that is neither "dict" nor "array" are fatal.
    PlistTag* NewTag(const char* kind, const char* name, const char* value);
    PlistTag* NewDictionary(const char* name);
    PlistTag* NewNumber(const char* name, UInt16 n);
    PlistTag* NewChar(const char* name, char n);
    PlistTag* NewShort(const char* name, SInt16 n);
    PlistTag* NewLong(const char* name, SInt32 n);
    PlistTag* NewBoolean(const char* name, unsigned char b);

    // --- lookup -------------------------------------------------------------
    // The first child of this kind and name; with create a missing one is made
    // with the value "0" ("integer", "real"), "false" ("boolean": neither true
    // nor false until set) or empty. Null when none results.
    PlistTag* FindTag(const char* kind, const char* name, unsigned char create);
    PlistTag* FindString(const char* name, unsigned char create);
    PlistTag* FindDictionary(const char* name, unsigned char create);
    PlistTag* FindNumber(const char* name, unsigned char create);
    PlistTag* FindShort(const char* name, unsigned char create);
    PlistTag* FindBoolean(const char* name, unsigned char create);
    PlistTag* FindData(const char* name, unsigned char create);
    // FindTag, then the value copied to valueOut; an alert when create was
    // asked and no node results.
    PlistTag* GetTag(const char* kind, const char* name, unsigned char* valueOut, unsigned char create);

    // Getters: each returns the node and leaves its output alone without one.
    PlistTag* GetString(const char* name, unsigned char* out, unsigned char create);
    PlistTag* GetNumber(const char* name, SInt32* out, unsigned char create);
    PlistTag* GetLong(const char* name, SInt32* out, unsigned char create);
    PlistTag* GetShort(const char* name, SInt16* out, unsigned char create);
    PlistTag* GetChar(const char* name, char* out, unsigned char create);
    // 1 for "true/", 0 for "false/", untouched for any other value.
    PlistTag* GetBoolean(const char* name, unsigned char* out, unsigned char create);
    PlistTag* GetRealNumber(const char* name, double* out, unsigned char create);
    // A new pointer block (the caller's) with the decoded bytes of the "data"
    // child, and their count in *size; 0, or -1 when there is no such child.
    OSErr GetData(const char* name, void** block, SInt32* size);

    // Setters: each finds or makes the child; 0, or -1 when it cannot be made
    // (or the value holds '<' or '>').
    OSErr SetString(const char* name, const unsigned char* s);
    OSErr SetNumber(const char* name, SInt32 n);
    OSErr SetShort(const char* name, SInt16 n);
    OSErr SetBoolean(const char* name, unsigned char b);
    // Stores size bytes as base64 text (a size of -1: the whole pointer block).
    OSErr SetData(const char* name, const void* bytes, SInt32 size);

    // Arrays of numbers as data; 16-bit elements big-endian.
    OSErr SaveArray(const char* name, Array<char>& array);
    OSErr SaveArray(const char* name, Array<unsigned char>& array);
    OSErr SaveArray(const char* name, Array<SInt16>& array);
    OSErr SaveArray(const char* name, Array<UInt16>& array);
    // The array re-made from the data child (empty, and -1, when it is missing).
    OSErr LoadArray(const char* name, Array<char>* array);
    OSErr LoadArray(const char* name, Array<unsigned char>* array);
    OSErr LoadArray(const char* name, Array<SInt16>* array);
    OSErr LoadArray(const char* name, Array<UInt16>* array);

    // --- removal ------------------------------------------------------------
    // Takes the node out of its parent's list, releases its subtree and frees
    // it (a heap node: every node NewTag makes).
    void Delete();
    void DeleteChildren();
    // Deletes the first child of this name, whatever its kind; 0 or -1.
    OSErr DeleteTag(const char* name);
    // Removes, depth first, every "dict" and "array" below that is or becomes
    // empty; never this node itself.
    void Cleanup();
    // Makes dest a copy of this subtree (kind, name, value, data and
    // children). Refused when one of the two lies inside the other.
    void CopyTo(PlistTag* dest);

    // --- text form ----------------------------------------------------------
    // Writes the tree as text into buffer, which is emptied first; the
    // position ends at the end of the text. An unnamed array is fatal. A
    // boolean that holds neither true nor false (made by a lookup) holds no
    // value and is not written: read back, its key is missing, which reads
    // the same.
    void SaveBuffer(TextBuffer* buffer);
    // Writes this node and its subtree at the buffer's position.
    void WriteTag(TextBuffer* buffer, SInt16* counter);
    // Replaces the children by the tree read from the buffer from its first
    // "<dict>" up to the "</dict>" that closes it (text before and after is
    // passed over); 0, or -1 with no children when there is none or the text
    // is malformed: a tag misspelt, unknown or cut short, a closing tag that
    // does not close the open element, an element or the root left open, an
    // empty key, an "integer", "real" or "data" whose text is not of its
    // form, or other text than blanks between tags. Changes the buffer's skip
    // characters: '<' and '>' added; space, ',' and 202 removed.
    // A boolean is "<true/>" or "<false/>" (or the element form "<boolean>");
    // "<true>" and "<false>" left unclosed are refused like other damage,
    // except that "<false>", and "<false></false>", under a key named in
    // oldUnsetKeys reads as the unset boolean a lookup makes: older builds
    // wrote such a boolean so, and files they saved hold it there.
    OSErr LoadBuffer(TextBuffer* buffer, std::span<const char* const> oldUnsetKeys = {});
    // Reads the children of this node up to its closing tag: 0, or -1 with no
    // children left when the text is malformed (as for LoadBuffer).
    OSErr ReadTag(TextBuffer* buffer);

    // --- files --------------------------------------------------------------
    // Writes the tree's text into the open data fork of file, replacing its
    // contents, and saves it; the write's result. A failed save leaves the old
    // file as it was.
    OSErr SaveFile(FileClass* file);
    // Reads the tree from the whole open data fork of file: LoadBuffer's
    // result, or the read's error (the tree then stays as it was).
    OSErr LoadFile(FileClass* file);
    // (spare) Writes the tree as the text file name + ".plist" (type 'TEXT',
    // creator '????') on the desktop, replacing a file of that name whole.
    // Failures are reported; 0 or the error. Nothing happens for a null name.
    OSErr ExportFile(const unsigned char* name);
    // (spare) Reads the tree from "version.plist" on the desktop; an alert
    // when it cannot be found or opened. 0 or the error.
    OSErr ImportFile();

    Str31 kind;
    Str31 name;
    Str255 value;
    Ptr data;  // "data" only: the base64 text, no terminator
    PlistTag* parent;
    Array<PlistTag*> child;

private:
    // The reader's view of one node's children while it reads them (see
    // PLISTs.cpp): the list, grown geometrically, and the first child of each
    // kind and name.
    struct ReadIndex;

    PlistTag* AddTag(const unsigned char* newKind, const unsigned char* newName, const unsigned char* newValue,
                     ReadIndex* index = nullptr);
    PlistTag* Find(const unsigned char* findKind, const unsigned char* findName) const;
    PlistTag* FindTagP(const unsigned char* findKind, const unsigned char* findName, unsigned char create);
    OSErr ReadLevel(TextBuffer* buffer, int depth, std::span<const char* const> oldUnsetKeys = {});
    void ReleaseData();
    bool Contains(const PlistTag* node) const;
};
