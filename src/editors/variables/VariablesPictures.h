#pragma once

// The icons of the Variables and Notes pages, registered by name the first time a page is made.
namespace VariablesPictures {
void Register();
}
