#pragma once

// The inspector's own pictures: the bold and italic buttons (plain and selected), the thumbnail's
// "delete" and "edit" hover icons and, when no other page gave one, "Link_Sprite".
namespace InspectorPictures {

// Adds the names to the picture registry; safe to call more than once.
void Register();

} // namespace InspectorPictures
