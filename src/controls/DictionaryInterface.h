#pragma once
#include <memory>

#include "core/JsonDictionary.h"

// A control that carries a dictionary its binder gave it. The control keeps the binder's very object
// alive while bound, and never reads or changes its entries.
class DictionaryInterface {
public:
    using Dictionary = core::JsonDictionaryRef;

    virtual ~DictionaryInterface() = default;
    virtual Dictionary dictionary() const = 0;
    virtual void dictionary(Dictionary value) = 0;
};
