// The class names of the windows the layer makes itself, as the original platform names
// them: what GetClassName would give, and what the dialog manager tells buttons by.
#pragma once

namespace win32layer {

inline constexpr char kButtonClass[] = "Button";
inline constexpr char kStaticClass[] = "Static";
inline constexpr char kDialogClass[] = "#32770";
// The window the control container hosts an ActiveX control in.
inline constexpr char kHostedControlClass[] = "AfxOleControl";

} // namespace win32layer
