#pragma once

// Pictures of the status page and its views, registered by name once.
namespace StatusPictures {

// Nav_Live_Status, Chevron_Gray, Chevron_Normal, SMPTE_Play, SMPTE_Stop and SMPTE_Clear.
void Register();

} // namespace StatusPictures
