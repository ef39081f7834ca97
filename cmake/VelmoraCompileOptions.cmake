# Settings every target of the project shares, as one INTERFACE target that each target links
# privately: strict Qt string handling, no deprecated Qt API, and warnings on. VELMORA_WERROR turns
# warnings into errors (CI sets it; a developer's build keeps going).
option(VELMORA_WERROR "Treat compiler warnings as errors" OFF)

add_library(velmora_build_settings INTERFACE)
target_compile_features(velmora_build_settings INTERFACE cxx_std_20)
target_compile_definitions(velmora_build_settings INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_STRICT_ITERATORS
  QT_NO_KEYWORDS
  # Qt 6.4 knows the first name, later versions the second.
  QT_DISABLE_DEPRECATED_BEFORE=0x060400
  QT_DISABLE_DEPRECATED_UP_TO=0x060400)
target_compile_options(velmora_build_settings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough
  $<$<BOOL:${VELMORA_WERROR}>:-Werror>)
