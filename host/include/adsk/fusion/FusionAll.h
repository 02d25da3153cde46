// Every class of the design API.
#pragma once

#include "adsk/fusion/BRepBodies.h"
#include "adsk/fusion/BRepBody.h"
#include "adsk/fusion/BRepFace.h"
#include "adsk/fusion/BRepFaces.h"
#include "adsk/fusion/Component.h"
#include "adsk/fusion/Design.h"
#include "adsk/fusion/MeshManager.h"
#include "adsk/fusion/Occurrence.h"
#include "adsk/fusion/Occurrences.h"
#include "adsk/fusion/PhysicalProperties.h"
#include "adsk/fusion/TriangleMesh.h"
#include "adsk/fusion/TriangleMeshList.h"
