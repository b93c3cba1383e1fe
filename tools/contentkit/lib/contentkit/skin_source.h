// The human-editable skin source, one statement a line (';' starts a comment; names and quoted texts hold no
// spaces unless quoted; colours are RRGGBBAA in hex; coordinates are normalised, -1..1 across the screen):
//
//   design 1920 1080                      design size (the skin scale is 1920 / width)
//   slant 0.2                             italic slant angle, radians
//   color 16 FFFFFFFF                     colour table entry
//   font 24 24 32 32 28 28 24 28          font record: pair 0, pair 1, text glyph, number glyph (width height)
//   text NAME x y font=0 color=FFFFFFFF palette=0 spacing=0,32 align=0 outline=8 "JP" "EN" "KR" "TW"
//                                         [italic] [proportional[=P]]: glyphs advance by their own widths (plus P
//                                         percent of the glyph width) instead of one fixed pitch; the English
//                                         column ("EN") always advances by the glyphs' own widths
//   number NAME x y font=0 digits=3 color=FFFFFFFF palette=0 sign=0 right static=12
//                                         (digits advance by their own widths, in every column)
//                                         (text and number: color=C0,C1,... adds one record per colour, the
//                                         state variants of one slot; NAME is the first)
//   group NAME | program NAME id=11 param=4 | named NAME frame=FRAME     opens a part ("-" for no name)
//     quad x0 y0 x1 y1 fill=C [outline=C width=W inset] [lines] [blend=N]
//     gradient x0 y0 x1 y1 TL TR BL BR     colour per corner
//     image x0 y0 x1 y1 u0 v0 u1 v1 sheet=N texture=N [fill=C] [blend=N]
//     poly x y x y ... fill=C [outline=C] [lines]
//     tgradient x0 y0 x1 y1 u0 v0 u1 v1 TL TR BL BR   textured, colour per corner
//     gpoly x y C ... | tpoly x y u v ... | tgpoly x y C u v ...   polygons with colours and/or texels per point
//     ref GROUP K                           the K-th element of a group again
//     slot TEXT | num NUMBER                text or number slot element
//     sub x y group|program|named|text|number NAME [callback=N] [extended]
//     inst x0 y0 x1 y1 NAMED [callback=N]   frame instance
//     chip x0 y0 x1 y1 ID PARAM
//   end
//   layout NAME [frame=FRAME] [box=x0,y0,x1,y1 fill=C [outline=C width=W]]
//                                         a named part written as a table: the box is its first element, then
//                                         one row per line, each placing sub-parts of one kind in order (a pane
//                                         callback's n-th sub-part of a kind is the n-th position of its rows)
//     texts x,y[:CB] ... [options and texts as for text]     text sub-parts over one new record at 0 0;
//                                         color=C0,C1,... makes one record per state, one after another
//     numbers x,y[:CB] ... [options as for number]           number sub-parts over one new record
//     texts TEXT x,y[:CB] ... | numbers NUMBER x,y[:CB] ...  the same over a record defined above
//     images GROUP x,y[:CB] ...           group (image) sub-parts
//     programs PROGRAM x,y[:CB] ...       program-drawn sub-parts
//     parts NAMED x,y[:CB] ...            named-part sub-parts
//     areas x0,y0,x1,y1 ...               hidden area sub-parts (type 5), each over its own rectangle: the boxes
//                                         a pane measures, never drawn
//                                         CB is the sub-part's callback number (0..255; 0 for none); the rows
//                                         and every element statement above serve in any part
//   end
//   frame NAME x0 y0 x1 y1                  a nine-slice frame; "at centre" (top-left, top, top-right, left, right,
//     at centre                             bottom-left, bottom, bottom-right) starts a slice's elements
//   end
//
// Targets are referred to by name and must be defined above their reference.
#pragma once
#include "contentkit/skin_writer.h"

#include <string>
#include <string_view>

namespace contentkit {

// False with "<sourceName>:<line>: <what>" in `error` for an unknown statement, a bad number, a missing name or an
// element outside a part.
bool ParseSkinSource(std::string_view text, std::string_view sourceName, SkinBuilder& out, std::string& error);
bool ReadSkinSourceFile(const std::string& path, SkinBuilder& out, std::string& error);

}  // namespace contentkit
