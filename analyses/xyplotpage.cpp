/*
 * Builds the HTML page of an XY plot. plot_points turns the two columns into the text of a script
 * array plus the sums that the fit figures need, and fit_labels turns those sums into the two
 * consistency texts. plot_page joins the charting library, a `lumboSettings` object, the points
 * and page_script into one page. page_script draws the scatter and leaves `window.lumboPlot`
 * holding the chart and its png and svg functions, which the dialog calls later. Every text that
 * enters the script passes through js_string first.
 */
#include "analyses/xyplotpage.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>

// The charting library lives in a resource file linked into the library; a
// static library drops it unless something names it.
static void load_chart_resources() {
    // Registers the linked resource, so ":/chart.min.js" can be read in chart_library.
    Q_INIT_RESOURCE(chartjs);
}

namespace {

// A point with this value on either axis is skipped, and in_range accepts it, so it never counts
// against a column lying within [0, 1].
constexpr float missing = 99.0f;

QString number(float value) {
    // Six significant digits: 0.123456789 is written as "0.123457", and 1e-7 as "1e-07", which the
    // script also reads as a number.
    return QString::number(static_cast<double>(value), 'g', 6);
}

QLatin1String flag(bool on) {
    // Script literals for the boolean fields of `lumboSettings`.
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
var state={points:points.length,diagonal:null,noData:false,chart:null,labelsDrawn:[],labelBoxes:[]};
window.lumboPlot=state;
function tooltipText(p){return p.row+') '+(s.labels?p.c+': ':'')+p.x+','+p.y;}
state.tooltipText=function(i){return tooltipText(points[i]);};
// The plot fills its view, less the margins the canvas was given.
function fitted(){return {w:Math.max(100,window.innerWidth-40),h:Math.max(100,window.innerHeight-30)};}
if(!points.length){
  var empty=function(){
    canvas.width=canvas.clientWidth;canvas.height=canvas.clientHeight;
    var c=canvas.getContext('2d');
    c.font='16px sans-serif';c.fillStyle='#666';c.textAlign='center';c.textBaseline='middle';
    c.fillText('chart has no data',canvas.width/2,canvas.height/2);
  };
  empty();
  window.addEventListener('resize',function(){
    var z=fitted();canvas.style.width=z.w+'px';canvas.style.height=z.h+'px';empty();
  });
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
// Saved images get a white ground rather than a transparent one.
var ground={id:'lumboGround',beforeDraw:function(chart){
  var c=chart.ctx;c.save();c.fillStyle='#fff';c.fillRect(0,0,chart.width,chart.height);c.restore();
}};
// Each point's case label to the right of it (to the left at the right edge).
// Where points crowd, a label that would overlap one already written is left
// out: a readable subset beats an unreadable heap.
var labelFont='11px sans-serif';
var caseLabels={id:'lumboLabels',afterDatasetsDraw:function(chart){
  state.labelsDrawn=[];state.labelBoxes=[];
  if(!(s.labels&&s.showLabels))return;
  var c=chart.ctx,meta=chart.getDatasetMeta(0),taken=[],h=12;
  c.save();c.font=labelFont;c.fillStyle='#222';c.textBaseline='middle';c.textAlign='left';
  for(var i=0;i<meta.data.length;i++){
    var t=String(points[i].c);
    if(!t.length)continue;
    var el=meta.data[i],w=c.measureText(t).width,x=el.x+7;
    if(x+w>chart.width)x=el.x-7-w;
    var r={l:x-1,r:x+w+1,t:el.y-h/2,b:el.y+h/2},free=true;
    for(var j=0;j<taken.length&&free;j++){
      var q=taken[j];
      if(r.l<q.r&&q.l<r.r&&r.t<q.b&&q.t<r.b)free=false;
    }
    if(!free)continue;
    taken.push(r);
    c.fillText(t,x,el.y);
    state.labelsDrawn.push(i);
    state.labelBoxes.push({i:i,x:x,y:el.y,text:t});
  }
  c.restore();
}};
state.chart=new Chart(canvas.getContext('2d'),{type:'scatter',
  data:{datasets:[{data:points,backgroundColor:'#007ACC',borderColor:'#fff',borderWidth:1,clip:6,
    pointRadius:5,pointHoverRadius:7}]},
  options:{responsive:false,maintainAspectRatio:false,animation:false,
    plugins:{legend:{display:false},
      subtitle:{display:false,position:'bottom',align:'start',text:s.fit,color:'#333',
        font:{size:12},padding:{top:10}},
      tooltip:{displayColors:false,callbacks:{title:function(){return '';},
        label:function(ctx){return tooltipText(ctx.raw);}}}},
    scales:{x:axis('x',s.xName),y:axis('y',s.yName)}},
  plugins:[ground,diagonal,caseLabels]});
window.addEventListener('resize',function(){
  var z=fitted();
  state.chart.resize(z.w,z.h);
});
// The figure that Save Image writes: the plot as shown, with the fit figures
// beneath it.
function figure(on,ratio,w,h){
  var ch=state.chart;
  ch.options.plugins.subtitle.display=on&&s.fit.length>0;
  ch.options.devicePixelRatio=ratio;
  ch.resize(w,h);
  ch.update('none');
}
// A PNG data URL at least `minWidth` pixels wide.
state.png=function(minWidth){
  var ch=state.chart,base=window.devicePixelRatio||1,w=ch.width,h=ch.height;
  figure(true,Math.max(base,Math.ceil(minWidth/w*100)/100),w,h);
  var url=canvas.toDataURL('image/png');
  figure(false,base,w,h);
  return url;
};
// The same figure drawn as SVG from the chart's own layout: every line, point
// and text a vector element.
state.svg=function(){
  var ch=state.chart,xs=ch.scales.x,ys=ch.scales.y,a=ch.chartArea;
  var fitLines=s.fit.length,W=ch.width,H=ch.height+(fitLines?10+16*fitLines:0),o=[];
  function n(v){return String(Math.round(v*100)/100);}
  function esc(t){return String(t).replace(/&/g,'&amp;').replace(/</g,'&lt;')
    .replace(/>/g,'&gt;').replace(/"/g,'&quot;');}
  function line(x1,y1,x2,y2,colour){
    o.push('<line x1="'+n(x1)+'" y1="'+n(y1)+'" x2="'+n(x2)+'" y2="'+n(y2)+'" stroke="'+colour+
      '" stroke-width="1"/>');}
  function text(x,y,t,anchor,size,extra){
    o.push('<text x="'+n(x)+'" y="'+n(y)+'" font-size="'+size+'" text-anchor="'+anchor+'"'+
      (extra||'')+'>'+esc(t)+'</text>');}
  o.push('<svg xmlns="http://www.w3.org/2000/svg" width="'+W+'" height="'+H+'" viewBox="0 0 '+W+
    ' '+H+'" font-family="sans-serif" fill="#333">');
  o.push('<rect x="0" y="0" width="'+W+'" height="'+H+'" fill="#fff"/>');
  xs.ticks.forEach(function(t,i){
    var x=xs.getPixelForTick(i);line(x,a.top,x,a.bottom,'#ebebeb');
    text(x,a.bottom+16,t.label,'middle',12);});
  ys.ticks.forEach(function(t,i){
    var y=ys.getPixelForTick(i);line(a.left,y,a.right,y,'#ebebeb');
    text(a.left-8,y+4,t.label,'end',12);});
  line(a.left,a.bottom,a.right,a.bottom,'#666');line(a.left,a.top,a.left,a.bottom,'#666');
  var xName=xs.options.title.text,yName=ys.options.title.text;
  if(xName)text((a.left+a.right)/2,xs.bottom-4,xName,'middle',13,' class="x-title"');
  if(yName){var yx=ys.left+13,yy=(a.top+a.bottom)/2;
    text(yx,yy,yName,'middle',13,' class="y-title" transform="rotate(-90 '+n(yx)+' '+n(yy)+')"');}
  if(state.diagonal){
    line(xs.getPixelForValue(state.diagonal[0]),ys.getPixelForValue(state.diagonal[0]),
      xs.getPixelForValue(state.diagonal[1]),ys.getPixelForValue(state.diagonal[1]),'#666');
    o[o.length-1]=o[o.length-1].replace('<line ','<line class="diagonal" ');}
  ch.getDatasetMeta(0).data.forEach(function(p){
    o.push('<circle cx="'+n(p.x)+'" cy="'+n(p.y)+'" r="5" fill="#007ACC" stroke="#fff"/>');});
  state.labelBoxes.forEach(function(b){text(b.x,b.y+4,b.text,'start',11,' class="case"');});
  s.fit.forEach(function(t,i){text(a.left,ch.height+10+16*i,t,'start',12,' class="fit"');});
  o.push('</svg>');
  return o.join('\n');
};
})();
)JS";

} // namespace

// An empty column counts as in range. Example: {0.2, 99, 1} passes, while {0.2, 1.5} does not; NaN
// and infinities fail because every comparison with them is false.
bool in_range(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(),
                       [](float v) { return v == missing || (v >= 0.0f && v <= 1.0f); });
}

// Makes text safe to place between single quotes inside a <script> element. Example: O'Brien
// becomes O\'Brien.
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
        // Hex escapes keep '<', '>' and '&' out of the page's HTML, so a label such as "</script>"
        // cannot end the script element.
        case '<': out += QLatin1String("\\x3C"); break;
        case '>': out += QLatin1String("\\x3E"); break;
        case '&': out += QLatin1String("\\x26"); break;
        // Line ends to a script, though not to C++.
        case 0x2028: out += QLatin1String("\\u2028"); break;
        case 0x2029: out += QLatin1String("\\u2029"); break;
        default:
            // Any remaining control character becomes two hex digits, so 0x01 becomes "\x01" and
            // 0x7f becomes "\x7f".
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
    // When one column is longer, its extra values are ignored.
    const std::size_t n = std::min(input.x.size(), input.y.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A case missing on either axis is dropped, yet `i` still advances, so `row` keeps the
        // case's position in the columns, counted from 1.
        if (input.x[i] == missing || input.y[i] == missing)
            continue;
        // Negation comes after the missing check, so 99 never turns into -98. For example, 0.3
        // negated plots as 0.7.
        const float x = input.negate_x ? 1.0f - input.x[i] : input.x[i];
        const float y = input.negate_y ? 1.0f - input.y[i] : input.y[i];
        // A value such as "inf" in the sheet has no place on an axis, and
        // written into the script it would stop the whole plot.
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        // A comma goes before every point except the first.
        if (points.count > 0)
            points.text += QLatin1Char(',');
        points.text += "{x:" + number(x) + ",y:" + number(y) + ",row:" + QString::number(i + 1);
        if (input.has_labels)
            points.text += ",c:'" + js_string(i < input.labels.size() ? input.labels[i] : QString()) +
                           "'";
        points.text += QLatin1Char('}');
        ++points.count;
        // The sums cover only the plotted points, after negation.
        points.sum_x += x;
        points.sum_y += y;
        points.sum_min += std::min(x, y);
    }
    return points;
}

XYFitLabels fit_labels(const XYPlotInput& input, const XYPlotPoints& points) {
    XYFitLabels labels;
    // Any out-of-range value in either column, with missing values aside, leaves both labels
    // empty, and plot_page then passes an empty fit list. Negation keeps values in [0, 1], so
    // checking the raw columns is enough.
    if (!in_range(input.x) || !in_range(input.y))
        return labels;
    labels.subset = "Consistency X <= Y: ";
    labels.superset = "Consistency X >= Y: ";
    // Example: the points (0.2, 0.5) and (0.8, 0.6) give sum_x 1.0, sum_y 1.1 and sum_min 0.8, so
    // X <= Y reads 0.8 and X >= Y reads 0.727273. A zero sum leaves its label ending in ": " with
    // no figure.
    if (points.sum_x != 0)
        labels.subset += number(points.sum_min / points.sum_x);
    if (points.sum_y != 0)
        labels.superset += number(points.sum_min / points.sum_y);
    return labels;
}

QString plot_page(const XYPlotInput& input, const XYPlotPoints& points, const XYFitLabels& fit) {
    const QString x_name = (input.negate_x ? "~" : "") + input.x_name;
    const QString y_name = (input.negate_y ? "~" : "") + input.y_name;
    // The canvas is 40 px narrower and 30 px shorter than the plot area, the same margins that
    // fitted() subtracts in the script on each resize.
    QString page = "<canvas id=\"myChart\" style=\"width:" + QString::number(input.width - 40) +
                   "px;height:" + QString::number(input.height - 30) + "px;\"></canvas><script>";
    // The library text comes first, so Chart is defined by the time page_script runs.
    page += chart_library();
    QStringList fit_lines;
    // Only non-empty lines are passed, so out-of-range data gives fit:[], which turns off the
    // saved subtitle and adds no height to the SVG.
    for (const QString& line : {fit.subset, fit.superset})
        if (!line.isEmpty())
            fit_lines << "'" + js_string(line) + "'";
    // The multi-argument arg fills %1 to %8 in one pass, so a '%' inside an axis name is never
    // substituted again.
    page += QString("\n;var lumboSettings={zoom:%1,xin:%2,yin:%3,labels:%4,xName:'%5',yName:'%6',"
                    "showLabels:%7,fit:[%8]};")
                .arg(flag(input.zoom), flag(in_range(input.x)), flag(in_range(input.y)),
                     flag(input.has_labels), js_string(x_name), js_string(y_name),
                     flag(input.show_labels), fit_lines.join(','));
    page += "\nvar lumboPoints=[" + points.text + "];";
    // With no points, the script writes "chart has no data" and creates no chart. Otherwise
    // png(minWidth) redraws at a pixel ratio of at least minWidth over the chart width: a 600 px
    // chart with a minWidth of 1200 gets ratio 2 and yields a 1200 px image. The SVG grows by 10
    // plus 16 px for each fit line.
    page += QLatin1String(page_script);
    page += "</script>";
    return page;
}

const QString& chart_library() {
    // The static initialiser runs once, on the first call, so the resource is registered and read
    // a single time.
    static const QString text = [] {
        load_chart_resources();
        QFile file(":/chart.min.js");
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    return text;
}
