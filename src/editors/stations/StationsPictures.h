#pragma once

// The pictures of the stations page's navigation list: "Nav_Station_Settings", "Nav_Station_Page",
// "Nav_Station_Layout", "Nav_Trigger_Button", "Nav_Trigger_Contact", "Nav_Trigger_Output" and
// "Nav_Trigger_Port", each 16 x 16.
namespace StationsPictures {

// Registers them once; later calls do nothing.
void Register();

} // namespace StationsPictures
