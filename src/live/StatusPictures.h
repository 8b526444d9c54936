#pragma once

// Pictures of the status page and its views, registered by name once.
namespace StatusPictures {

// Nav_Live_Status, Chevron_Gray, Chevron_Normal, the SMPTE transport signs and the Astro sky signs.
void Register();

} // namespace StatusPictures
