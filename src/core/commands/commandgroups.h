#pragma once

namespace velmora {

class CommandRegistry;

// Each group of commands registers its commands from the file that implements them.
void registerReferenceCommands(CommandRegistry &registry); // setkey, putextra, getextra
void registerConditionCommands(CommandRegistry &registry); // if, ifstr, comp
void registerTextCommands(CommandRegistry &registry);      // trim, settext
void registerScreenCommands(CommandRegistry &registry);    // changescreen, screenlist, sync,
                                                           // read, clear
void registerCalcCommands(CommandRegistry &registry);      // calc, sum, average, str, docalc
void registerMediaCommands(CommandRegistry &registry);     // drawimage, showpdf, showchart
void registerExchangeCommands(CommandRegistry &registry);  // execphp, da.execphp
void registerPhotoCommands(CommandRegistry &registry);     // camerapreview, drawnote
void registerRangeCommands(CommandRegistry &registry);     // checkdatarange

} // namespace velmora
