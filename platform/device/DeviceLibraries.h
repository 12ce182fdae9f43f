#pragma once

// The libraries of the device stand-ins, each opened when a user first reaches what needs it:
// speech (espeak-ng), sound files (libsndfile) and their resampling (libsamplerate), the system
// calendar's import (libical), the pinyin of names and the words of a text (ICU). A launch loads
// none of them (see SharedLibrary.h).
#include "platform/foundation/SharedLibrary.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <libical/ical.h>
#include <samplerate.h>
#include <sndfile.h>
#include <unicode/ubrk.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>
#include <unicode/utrans.h>

namespace qk {

inline constinit SharedLibrary espeakLibrary { QK_SONAME_ESPEAK };
QK_LAZY_FUNCTION(espeakLibrary, espeak_ListVoices);
QK_LAZY_FUNCTION(espeakLibrary, espeak_SetParameter);
QK_LAZY_FUNCTION(espeakLibrary, espeak_SetSynthCallback);
QK_LAZY_FUNCTION(espeakLibrary, espeak_SetVoiceByName);
QK_LAZY_FUNCTION(espeakLibrary, espeak_SetVoiceByProperties);
QK_LAZY_FUNCTION(espeakLibrary, espeak_Synchronize);
QK_LAZY_FUNCTION(espeakLibrary, espeak_Synth);
QK_LAZY_FUNCTION(espeakLibrary, espeak_ng_ClearErrorContext);
QK_LAZY_FUNCTION(espeakLibrary, espeak_ng_GetSampleRate);
QK_LAZY_FUNCTION(espeakLibrary, espeak_ng_GetStatusCodeMessage);
QK_LAZY_FUNCTION(espeakLibrary, espeak_ng_Initialize);
QK_LAZY_FUNCTION(espeakLibrary, espeak_ng_InitializeOutput);
QK_LAZY_FUNCTION(espeakLibrary, espeak_ng_InitializePath);

inline constinit SharedLibrary sndfileLibrary { QK_SONAME_SNDFILE };
QK_LAZY_FUNCTION(sndfileLibrary, sf_close);
QK_LAZY_FUNCTION(sndfileLibrary, sf_format_check);
QK_LAZY_FUNCTION(sndfileLibrary, sf_open);
QK_LAZY_FUNCTION(sndfileLibrary, sf_open_virtual);
QK_LAZY_FUNCTION(sndfileLibrary, sf_readf_float);
QK_LAZY_FUNCTION(sndfileLibrary, sf_strerror);
QK_LAZY_FUNCTION(sndfileLibrary, sf_writef_float);

inline constinit SharedLibrary samplerateLibrary { QK_SONAME_SAMPLERATE };
QK_LAZY_FUNCTION(samplerateLibrary, src_simple);
QK_LAZY_FUNCTION(samplerateLibrary, src_strerror);

inline constinit SharedLibrary icalLibrary { QK_SONAME_ICAL };
QK_LAZY_FUNCTION(icalLibrary, icalcomponent_free);
QK_LAZY_FUNCTION(icalLibrary, icalcomponent_get_description);
QK_LAZY_FUNCTION(icalLibrary, icalcomponent_get_dtend);
QK_LAZY_FUNCTION(icalLibrary, icalcomponent_get_dtstart);
QK_LAZY_FUNCTION(icalLibrary, icalcomponent_get_first_component);
QK_LAZY_FUNCTION(icalLibrary, icalcomponent_get_first_property);
QK_LAZY_FUNCTION(icalLibrary, icalcomponent_get_next_component);
QK_LAZY_FUNCTION(icalLibrary, icalcomponent_get_next_property);
QK_LAZY_FUNCTION(icalLibrary, icalcomponent_get_summary);
QK_LAZY_FUNCTION(icalLibrary, icalcomponent_get_uid);
QK_LAZY_FUNCTION(icalLibrary, icalcomponent_isa);
QK_LAZY_FUNCTION(icalLibrary, icalcomponent_remove_component);
QK_LAZY_FUNCTION(icalLibrary, icalparameter_get_tzid);
QK_LAZY_FUNCTION(icalLibrary, icalparser_parse_string);
QK_LAZY_FUNCTION(icalLibrary, icalproperty_get_datetime_with_component);
QK_LAZY_FUNCTION(icalLibrary, icalproperty_get_first_parameter);
QK_LAZY_FUNCTION(icalLibrary, icalproperty_get_rrule);
QK_LAZY_FUNCTION(icalLibrary, icalproperty_get_tzid);
QK_LAZY_FUNCTION(icalLibrary, icalproperty_get_x);
QK_LAZY_FUNCTION(icalLibrary, icalproperty_get_x_name);
QK_LAZY_FUNCTION(icalLibrary, icalrecur_iterator_free);
QK_LAZY_FUNCTION(icalLibrary, icalrecur_iterator_new);
QK_LAZY_FUNCTION(icalLibrary, icalrecur_iterator_next);
QK_LAZY_FUNCTION(icalLibrary, icaltime_as_timet_with_zone);
QK_LAZY_FUNCTION(icalLibrary, icaltime_is_null_time);
QK_LAZY_FUNCTION(icalLibrary, icaltime_is_utc);

// ICU's names carry its version (u_strToUTF8_72): the headers' renaming gives the names looked up.
inline constinit SharedLibrary icuCommonLibrary { QK_SONAME_ICUUC };
QK_LAZY_FUNCTION(icuCommonLibrary, u_strFromUTF8WithSub);
QK_LAZY_FUNCTION(icuCommonLibrary, u_strToUTF8);
QK_LAZY_FUNCTION(icuCommonLibrary, ubrk_close);
QK_LAZY_FUNCTION(icuCommonLibrary, ubrk_following);
QK_LAZY_FUNCTION(icuCommonLibrary, ubrk_isBoundary);
QK_LAZY_FUNCTION(icuCommonLibrary, ubrk_open);
QK_LAZY_FUNCTION(icuCommonLibrary, ubrk_preceding);
QK_LAZY_FUNCTION(icuCommonLibrary, ubrk_setUText);
QK_LAZY_FUNCTION(icuCommonLibrary, utext_close);
QK_LAZY_FUNCTION(icuCommonLibrary, utext_openUTF8);
inline constinit SharedLibrary icuLibrary { QK_SONAME_ICUI18N };
QK_LAZY_FUNCTION(icuLibrary, utrans_openU);
QK_LAZY_FUNCTION(icuLibrary, utrans_transUChars);

} // namespace qk
