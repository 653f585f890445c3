#include "analyses/xyplotpage.h"

#include <QFile>
#include <algorithm>
#include <cmath>

// The charting library lives in a resource file linked into the library; a
// static library drops it unless something names it.
static void load_chart_resources() {
    Q_INIT_RESOURCE(chartjs);
}

namespace {

constexpr float missing = 99.0f;

QString number(float value) {
    return QString::number(static_cast<double>(value), 'g', 6);
}

QLatin1String flag(bool on) {
    return on ? QLatin1String("true") : QLatin1String("false");
}

// The script that draws one plot from `lumboSettings` and `lumboPoints`.
// Without Zoom an axis whose values all lie within [0, 1] runs from 0 to 1 in
// tenths, any other axis gets whole-number steps fitted to the data; with Zoom
// both axes are fitted to the data with two decimals. The diagonal X = Y is
// drawn for in-range data. What was drawn is kept in `lumboPlot`.
const char* const page_script = R"JS(
(function(){
var s=lumboSettings,points=lumboPoints;
var canvas=document.getElementById('myChart');
var state={points:points.length,diagonal:null,noData:false,chart:null};
window.lumboPlot=state;
function tooltipText(p){return p.row+') '+(s.labels?p.c+': ':'')+p.x+','+p.y;}
state.tooltipText=function(i){return tooltipText(points[i]);};
if(!points.length){
  canvas.width=canvas.clientWidth;canvas.height=canvas.clientHeight;
  var c=canvas.getContext('2d');
  c.font='16px sans-serif';c.fillStyle='#666';c.textAlign='center';c.textBaseline='middle';
  c.fillText('chart has no data',canvas.width/2,canvas.height/2);
  state.noData=true;
  return;
}
var decimals=s.zoom?2:1;
function axis(key,name){
  var lo=Infinity,hi=-Infinity;
  for(var i=0;i<points.length;i++){var v=points[i][key];if(v<lo)lo=v;if(v>hi)hi=v;}
  var o={type:'linear',position:key==='x'?'bottom':'left',
    title:{display:name.length>0,text:name,color:'#333',font:{size:13}},
    grid:{color:'rgba(0,0,0,0.08)',borderColor:'#666'},
    ticks:{color:'#333',callback:function(v){return Number(v).toFixed(decimals);}}};
  if(!s.zoom&&lo>=0&&hi<=1){o.min=0;o.max=1;o.ticks.stepSize=0.1;}
  else if(!s.zoom){o.beginAtZero=s.xin;o.ticks.precision=0;}
  return o;
}
var diagonal={id:'lumboDiagonal',beforeDatasetsDraw:function(chart){
  state.diagonal=null;
  if(!(s.xin&&s.yin))return;
  var xs=chart.scales.x,ys=chart.scales.y;
  var lo=Math.max(xs.min,ys.min),hi=Math.min(xs.max,ys.max);
  if(!(lo<hi))return;
  var c=chart.ctx;
  c.save();c.beginPath();
  c.moveTo(xs.getPixelForValue(lo),ys.getPixelForValue(lo));
  c.lineTo(xs.getPixelForValue(hi),ys.getPixelForValue(hi));
  c.lineWidth=1;c.strokeStyle='#666';c.stroke();c.restore();
  state.diagonal=[lo,hi];
}};
state.chart=new Chart(canvas.getContext('2d'),{type:'scatter',
  data:{datasets:[{data:points,backgroundColor:'#007ACC',borderColor:'#fff',borderWidth:1,clip:6,
    pointRadius:5,pointHoverRadius:7}]},
  options:{responsive:false,maintainAspectRatio:false,animation:false,
    plugins:{legend:{display:false},
      tooltip:{displayColors:false,callbacks:{title:function(){return '';},
        label:function(ctx){return tooltipText(ctx.raw);}}}},
    scales:{x:axis('x',s.xName),y:axis('y',s.yName)}},
  plugins:[diagonal]});
})();
)JS";

} // namespace

bool in_range(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(),
                       [](float v) { return v == missing || (v >= 0.0f && v <= 1.0f); });
}

QString js_string(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        switch (u) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '<': out += QLatin1String("\\x3C"); break;
        case '>': out += QLatin1String("\\x3E"); break;
        case '&': out += QLatin1String("\\x26"); break;
        // Line ends to a script, though not to C++.
        case 0x2028: out += QLatin1String("\\u2028"); break;
        case 0x2029: out += QLatin1String("\\u2029"); break;
        default:
            if (u < 0x20 || u == 0x7f)
                out += QString("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
            else
                out += ch;
        }
    }
    return out;
}

XYPlotPoints plot_points(const XYPlotInput& input) {
    XYPlotPoints points;
    const std::size_t n = std::min(input.x.size(), input.y.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (input.x[i] == missing || input.y[i] == missing)
            continue;
        const float x = input.negate_x ? 1.0f - input.x[i] : input.x[i];
        const float y = input.negate_y ? 1.0f - input.y[i] : input.y[i];
        // A value such as "inf" in the sheet has no place on an axis, and
        // written into the script it would stop the whole plot.
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        if (points.count > 0)
            points.text += QLatin1Char(',');
        points.text += "{x:" + number(x) + ",y:" + number(y) + ",row:" + QString::number(i + 1);
        if (input.has_labels)
            points.text += ",c:'" + js_string(i < input.labels.size() ? input.labels[i] : QString()) +
                           "'";
        points.text += QLatin1Char('}');
        ++points.count;
        points.sum_x += x;
        points.sum_y += y;
        points.sum_min += std::min(x, y);
    }
    return points;
}

XYFitLabels fit_labels(const XYPlotInput& input, const XYPlotPoints& points) {
    XYFitLabels labels;
    if (!in_range(input.x) || !in_range(input.y))
        return labels;
    labels.subset = "Consistency X <= Y: ";
    labels.superset = "Consistency X >= Y: ";
    if (points.sum_x != 0)
        labels.subset += number(points.sum_min / points.sum_x);
    if (points.sum_y != 0)
        labels.superset += number(points.sum_min / points.sum_y);
    return labels;
}

QString plot_page(const XYPlotInput& input, const XYPlotPoints& points) {
    const QString x_name = (input.negate_x ? "~" : "") + input.x_name;
    const QString y_name = (input.negate_y ? "~" : "") + input.y_name;
    QString page = "<canvas id=\"myChart\" style=\"width:" + QString::number(input.width - 40) +
                   "px;height:" + QString::number(input.height - 30) + "px;\"></canvas><script>";
    page += chart_library();
    page += QString("\n;var lumboSettings={zoom:%1,xin:%2,yin:%3,labels:%4,xName:'%5',yName:'%6'};")
                .arg(flag(input.zoom), flag(in_range(input.x)), flag(in_range(input.y)),
                     flag(input.has_labels), js_string(x_name), js_string(y_name));
    page += "\nvar lumboPoints=[" + points.text + "];";
    page += QLatin1String(page_script);
    page += "</script>";
    return page;
}

const QString& chart_library() {
    static const QString text = [] {
        load_chart_resources();
        QFile file(":/chart.min.js");
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    return text;
}
