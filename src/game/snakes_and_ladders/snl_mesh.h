#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

// The board's drawn pieces (chips, ladders, snakes) are one vertex-coloured triangle list
// each, rebuilt into the item's node on every update.
namespace SnlMesh {

using Vertices = QList<QSGGeometry::ColoredPoint2D>;

// Premultiplied, as the vertex-colour material expects.
inline QSGGeometry::ColoredPoint2D vertex(QPointF p, const QColor &c)
{
    QSGGeometry::ColoredPoint2D v;
    const double a = c.alphaF();
    v.set(float(p.x()), float(p.y()), uchar(qRound(c.red() * a)), uchar(qRound(c.green() * a)),
          uchar(qRound(c.blue() * a)), uchar(qRound(a * 255)));
    return v;
}

// The node for `updatePaintNode`: the old one refilled, a new one, or none for no triangles.
inline QSGNode *node(QSGNode *old, const Vertices &v)
{
    auto *node = static_cast<QSGGeometryNode *>(old);
    if (v.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new QSGGeometryNode;
        auto *geo = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
        geo->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geo);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    node->geometry()->allocate(int(v.size()));
    std::copy(v.cbegin(), v.cend(), node->geometry()->vertexDataAsColoredPoint2D());
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

} // namespace SnlMesh
