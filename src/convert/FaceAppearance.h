// Which appearance a face of a body shows: its own, else the body's, else the one its occurrence
// passes down.
#pragma once

#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

#include <cstddef>
#include <utility>

/// The body's own appearance, else `inherited`; either may be null.
inline adsk::core::Ptr<adsk::core::Appearance>
body_level_appearance(const adsk::core::Ptr<adsk::fusion::BRepBody>& body,
                      adsk::core::Ptr<adsk::core::Appearance> inherited) {
    adsk::core::Ptr<adsk::core::Appearance> own = body->appearance();
    return own ? own : std::move(inherited);
}

/// Calls visit(face, appearance) for every face of the body in index order, with the face's own
/// appearance, else `body_appearance` (null when neither exists). A missing face list or face
/// raises the host interface's error.
template <class Visit>
void for_each_face_appearance(const adsk::core::Ptr<adsk::fusion::BRepBody>& body,
                              const adsk::core::Ptr<adsk::core::Appearance>& body_appearance,
                              Visit&& visit) {
    adsk::core::Ptr<adsk::fusion::BRepFaces> faces = body->faces();
    for (size_t i = 0; i < faces->count(); ++i) {
        adsk::core::Ptr<adsk::fusion::BRepFace> face = faces->item(i);
        adsk::core::Ptr<adsk::core::Appearance> appearance = face->appearance();
        visit(std::move(face), appearance ? std::move(appearance) : body_appearance);
    }
}
