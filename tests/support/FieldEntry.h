#pragma once

// How a text reaches a field in a test: typed key by key, or pasted from the clipboard. A field
// must refuse or keep the same text whichever way it came.
enum class Entry { Typed, Pasted };

inline const char *EntryName(Entry entry)
{
    return entry == Entry::Typed ? ", typed" : ", pasted";
}
