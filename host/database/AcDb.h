#pragma once
#include "host/geometry/AcArray.h"

// Names shared by the drawing database: how an object is opened, whether an
// entity is shown, how flat a curve is, and the array types the database
// hands out.
namespace AcDb
{
enum OpenMode
{
    kForRead = 0,
    kForWrite = 1,
    kForNotify = 2
};

enum Visibility
{
    kVisible = 0,
    kInvisible = 1
};

enum Planarity
{
    kNonPlanar = 0,
    kPlanar = 1,
    kLinear = 2
};

// Where a multi-line text or a table cell anchors its contents.
enum AttachmentPoint
{
    kTopLeft = 1,
    kTopCenter = 2,
    kTopRight = 3,
    kMiddleLeft = 4,
    kMiddleCenter = 5,
    kMiddleRight = 6,
    kBottomLeft = 7,
    kBottomCenter = 8,
    kBottomRight = 9
};

// Cell alignment of tables, numbered like the attachment points.
enum CellAlignment
{
    kTopLeftCell = 1,
    kTopCenterCell = 2,
    kTopRightCell = 3,
    kMiddleLeftCell = 4,
    kMiddleCenterCell = 5,
    kMiddleRightCell = 6,
    kBottomLeftCell = 7,
    kBottomCenterCell = 8,
    kBottomRightCell = 9
};
}

typedef AcArray<void*> AcDbVoidPtrArray;
