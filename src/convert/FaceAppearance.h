// Which appearance a face of a body shows: its own, else the body's, else the one its occurrence
// passes down, else the one of the body's material.
#pragma once

#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

#include <cstddef>
#include <utility>

/// The host answers appearance() with the current appearance, never with null for a valid face
/// or body; whether it was assigned there is told by the source alone.
inline bool is_assigned_to_itself(adsk::core::AppearanceSourceTypes source,
                                  adsk::core::AppearanceSourceTypes itself) {
    return source == itself || source == adsk::core::OverrideAppearanceSource;
}

/// The body's own appearance, else `inherited`; either may be null.
inline adsk::core::Ptr<adsk::core::Appearance>
body_level_appearance(const adsk::core::Ptr<adsk::fusion::BRepBody>& body,
                      adsk::core::Ptr<adsk::core::Appearance> inherited) {
    if (is_assigned_to_itself(body->appearanceSourceType(), adsk::core::BodyAppearanceSource)) {
        if (adsk::core::Ptr<adsk::core::Appearance> own = body->appearance()) {
            return own;
        }
    }
    return inherited;
}

/// Calls visit(face, appearance) for every face of the body in index order, with the face's own
/// appearance, else `body_appearance`, else the current one the host gives (its material's; null
/// only when the host has no appearance at all). A missing face list or face raises the host
/// interface's error.
template <class Visit>
void for_each_face_appearance(const adsk::core::Ptr<adsk::fusion::BRepBody>& body,
                              const adsk::core::Ptr<adsk::core::Appearance>& body_appearance,
                              Visit&& visit) {
    adsk::core::Ptr<adsk::fusion::BRepFaces> faces = body->faces();
    for (size_t i = 0; i < faces->count(); ++i) {
        adsk::core::Ptr<adsk::fusion::BRepFace> face = faces->item(i);
        adsk::core::Ptr<adsk::core::Appearance> appearance = body_appearance;
        if (!appearance ||
            is_assigned_to_itself(face->appearanceSourceType(), adsk::core::FaceAppearanceSource)) {
            if (adsk::core::Ptr<adsk::core::Appearance> current = face->appearance()) {
                appearance = std::move(current);
            }
        }
        visit(std::move(face), std::move(appearance));
    }
}
