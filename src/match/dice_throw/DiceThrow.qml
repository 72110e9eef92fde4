import QtQuick
import Torva.Match.DiceThrow

// The thrown dice: each die and its shadow drawn by their shaders where the player puts them.
DiceThrowBase {
    id: root

    Image {
        id: atlas
        source: root.faces_url
        visible: false
        mipmap: true
        smooth: true
    }

    component ShadowPart: ShaderEffect {
        required property DiceDieView view
        visible: view.shown
        x: view.shadow_pos.x - width / 2
        y: view.shadow_pos.y - height / 2
        width: view.shadow_quad
        height: width
        z: 1
        property real alpha_mul: view.alpha
        property matrix4x4 rot_a: view.rot_a
        property real pix: view.shadow_pix
        property real shadow_alpha: view.shadow_alpha
        property real shadow_soft: view.shadow_soft
        property real span: root.span
        fragmentShader: "qrc:/qt/qml/Torva/Match/DiceThrow/shaders/shadow.frag.qsb"
    }

    component DiePart: ShaderEffect {
        required property DiceDieView view
        visible: view.shown
        x: view.pos.x - width / 2
        y: view.pos.y - height / 2
        width: view.quad
        height: width
        z: view.order
        property var faces: atlas
        property vector2d faces_size: Qt.vector2d(Math.max(atlas.sourceSize.width, 1), Math.max(atlas.sourceSize.height, 1))
        property real cell: root.theme.cell ?? 128
        property real gutter: root.theme.gutter ?? 6
        property real face_rough: root.theme.material?.face_rough ?? 0.3
        property real face_metal: root.theme.material?.face_metal ?? 0
        property real coat: root.theme.material?.coat ?? 0.5
        property real inlay_rough: root.theme.material?.inlay_rough ?? 0.3
        property real inlay_metal: root.theme.material?.inlay_metal ?? 0
        property real bump: root.theme.material?.bump ?? 1
        property vector4d glint_col: {
            const g = root.theme.fx?.glint ?? [1, 1, 1, 0]
            return Qt.vector4d(g[0], g[1], g[2], g[3])
        }
        property matrix4x4 label_rot: view.label_rot
        property matrix4x4 rot_a: view.rot_a
        property matrix4x4 rot_b: view.rot_b
        property real samples: view.samples
        property real pix: view.pix
        property real face_lod: view.face_lod
        property real alpha_mul: view.alpha
        property real glint_t: root.glint
        property real exposure: view.exposure
        property real span: root.span
        fragmentShader: "qrc:/qt/qml/Torva/Match/DiceThrow/shaders/die.frag.qsb"
    }

    ShadowPart { objectName: "Shadow0"; view: root.die0 }
    ShadowPart { objectName: "Shadow1"; view: root.die1 }
    DiePart { objectName: "Die0"; view: root.die0 }
    DiePart { objectName: "Die1"; view: root.die1 }
}
